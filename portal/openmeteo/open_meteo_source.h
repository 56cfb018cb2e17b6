#pragma once
// The real source of weather: a place of the offline table, its forecast from the public service
// (one request for the place and its five neighbours), kept fresh for half an hour in memory and
// on disk, and served as it last was when the service fails. It makes the GBK page; the server
// serves it. Names from requests are only looked up in the table; the service gets coordinates.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "portal/mapping/place_weather.h"
#include "portal/openmeteo/fetch_pacing.h"
#include "portal/openmeteo/forecast_cache.h"
#include "portal/openmeteo/forecast_fetch.h"
#include "portal/openmeteo/forecast_request.h"
#include "portal/places/place_table.h"

namespace qc::portal::openmeteo {

struct SourceOptions {
  std::string apiBase = std::string(kDefaultApiBase);
  std::filesystem::path cacheFolder;  // empty: memory only
  std::chrono::minutes freshFor{30};
  FetchPacing::Ceilings ceilings = {};
  FetchLimits fetch = {.total = std::chrono::milliseconds(6000),
                       .connect = std::chrono::milliseconds(3000),
                       .maxBytes = 4 * 1024 * 1024,
                       .userAgent = "qingchuang-portal/1.0 (desktop weather program)"};
};

class OpenMeteoSource {
 public:
  explicit OpenMeteoSource(SourceOptions options);

  // The page for a GBK name, or nullopt for a name the table does not know, or for a place whose
  // forecast was never fetched and cannot be now. Safe to call from several threads at once.
  std::optional<std::string> Page(const std::string& gbkName);

  // How many requests went to the service: for the tests and the log.
  int RequestsSent() const;

 private:
  // Makes sure each place has an entry fresh enough, with one request for those that lack one.
  // Waits for a request another thread is already making for any of them.
  void Refresh(const std::vector<const places::Place*>& group);
  std::shared_ptr<const CachedForecast> Entry(const places::Place& place);
  // What the mapping makes of a place's entry as of `now`, worked out once per entry and minute.
  std::shared_ptr<const mapping::PlaceWeather> WeatherOf(const places::Place& place,
                                                         const mapping::CivilTime& now);

  SourceOptions options_;
  ForecastCache cache_;
  mutable std::mutex mutex_;
  std::condition_variable fetched_;
  std::set<std::string> inFlight_;
  FetchPacing pacing_;
  struct Mapped {
    std::shared_ptr<const CachedForecast> entry;
    mapping::CivilTime at;
    std::shared_ptr<const mapping::PlaceWeather> weather;
  };
  std::map<std::string, Mapped> mapped_;
  int requestsSent_ = 0;
};

}  // namespace qc::portal::openmeteo
