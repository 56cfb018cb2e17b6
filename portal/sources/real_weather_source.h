#pragma once
// The real-weather source, read top-down: a GBK name -> the place in the offline table and its
// nearest places -> their forecasts from the store -> what the mapping makes of them at the
// Beijing date and hour -> the page's record. Each forecast is mapped once per shown hour and each
// record made once per change of its data or of the shown hour. Names from requests are only
// looked up in the table; the service gets coordinates.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "portal/mapping/civil_time.h"
#include "portal/mapping/place_weather.h"
#include "portal/places/place_table.h"
#include "portal/sources/city_source.h"
#include "portal/store/forecast_provider.h"
#include "portal/store/forecast_store.h"
#include "portal/store/lru_map.h"

namespace qc::portal {

class RealWeatherSource final : public CitySource {
 public:
  // Every place of the table is a known key of the store: files of other places go at start.
  RealWeatherSource(std::unique_ptr<store::ForecastProvider> provider, store::StoreOptions options);

  std::shared_ptr<const CityRecord> Record(const std::string& gbkCity) override;

  const store::ForecastStore& Store() const { return store_; }

 private:
  // What the mapping makes of a forecast at the shown hour, worked out once for each.
  std::shared_ptr<const mapping::PlaceWeather> WeatherOf(const store::StoredForecast& forecast,
                                                         const mapping::CivilTime& shown);
  std::shared_ptr<const CityRecord> MakeRecord(const places::Place& place,
                                               const std::vector<const places::Place*>& nearby,
                                               const store::PageForecasts& forecasts,
                                               const mapping::CivilTime& shown);

  struct Mapped {
    std::uint64_t version = 0;
    std::int64_t hour = 0;
    std::shared_ptr<const mapping::PlaceWeather> weather;  // null: the mapping made nothing
  };
  struct Made {
    std::vector<std::uint64_t> versions;  // the place's, then its neighbours' (0: none)
    std::int64_t hour = 0;
    std::shared_ptr<const CityRecord> record;
  };

  std::unique_ptr<store::ForecastProvider> provider_;
  store::StoreClock clock_;
  std::mutex mutex_;
  store::LruMap<std::uint64_t, Mapped> mapped_;  // by forecast version
  store::LruMap<const places::Place*, Made> records_;
  // Last: its fetching threads map answers, so it stops before what they use goes.
  store::ForecastStore store_;
};

}  // namespace qc::portal
