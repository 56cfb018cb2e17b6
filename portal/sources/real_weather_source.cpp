/*
 * Answers a GBK city name with a shared page record. It finds the place and its five nearest
 * places in the table, asks the store for their forecasts, maps each forecast at the current
 * Beijing hour and assembles the record. Two LRU maps under one mutex keep mapped weather by
 * forecast version and made records by place, each tagged with the hour number, so a repeated
 * request within the hour costs only lookups.
 */
#include "portal/sources/real_weather_source.h"

#include <exception>

#include "portal/mapping/beijing_clock.h"
#include "portal/page/gbk.h"
#include "portal/places/place_lookup.h"
#include "portal/sources/place_key.h"
#include "portal/sources/place_record.h"
#include "portal/sources/weather_at.h"

namespace qc::portal {
namespace {

constexpr std::size_t kNeighbours = 5;
// A city name is a few characters; anything longer is not one, and is not worth converting.
constexpr std::size_t kLongestName = 64;

store::StoredPlace StoredPlaceOf(const places::Place& place) {
  return {PlaceKey(place), {place.latitude, place.longitude}};
}

// Every table place's key is added to whatever known keys the options already hold.
store::StoreOptions WithTableKeys(store::StoreOptions options) {
  for (const places::Place& place : places::Places())
    options.knownKeys.insert(PlaceKey(place));
  return options;
}

}  // namespace

RealWeatherSource::RealWeatherSource(std::unique_ptr<store::ForecastProvider> provider,
                                     store::StoreOptions options)
    : provider_(std::move(provider)),
      clock_(options.clock),
      mapped_(4 * store::kForecastsInMemory),
      records_(store::kForecastsInMemory),
      store_(*provider_, [&] {
        // clock_ has already copied options.clock, because members initialize in declaration order
        // and clock_ precedes store_; only after that is options moved here.
        store::StoreOptions tuned = WithTableKeys(std::move(options));
        // An answer the mapping can make nothing of (nulls everywhere) is not kept; the
        // mapping it took serves the first page.
        tuned.accept = [this](const store::StoredForecast& forecast) {
          std::shared_ptr<const mapping::PlaceWeather> weather =
              WeatherOf(forecast, mapping::BeijingTimeAt(clock_.wall()));
          // A full answer must yield a whole page, while a nearby answer only needs to yield a
          // neighbour's row.
          return weather && (forecast.detail == store::Detail::Full ? CanMakePage(*weather)
                                                                    : CanMakeRow(*weather));
        };
        return tuned;
      }()) {}

std::shared_ptr<const mapping::PlaceWeather> RealWeatherSource::WeatherOf(
    const store::StoredForecast& forecast, const mapping::CivilTime& shown) {
  // A cache entry matches only on both version and hour number, so the same forecast is mapped
  // again when the Beijing hour turns.
  const std::int64_t hour = mapping::HourNumber(shown);
  {
    std::lock_guard lock(mutex_);
    if (const Mapped* mapped = mapped_.Find(forecast.version); mapped && mapped->hour == hour)
      return mapped->weather;
  }
  // The mapping runs without the lock, so other requests are not held up. Two threads may map the
  // same version, and the later Put replaces the earlier entry. A null result is cached as well.
  std::optional<mapping::PlaceWeather> weather = WeatherAt(forecast.series, shown);
  auto shared =
      weather ? std::make_shared<const mapping::PlaceWeather>(std::move(*weather)) : nullptr;
  std::lock_guard lock(mutex_);
  mapped_.Put(forecast.version, Mapped{forecast.version, hour, shared});
  return shared;
}

std::shared_ptr<const CityRecord> RealWeatherSource::MakeRecord(
    const places::Place& place, const std::vector<const places::Place*>& nearby,
    const store::PageForecasts& forecasts, const mapping::CivilTime& shown) {
  std::shared_ptr<const mapping::PlaceWeather> weather = WeatherOf(*forecasts.own, shown);
  if (!weather)
    return nullptr;
  std::vector<NearbyRow> rows;
  for (std::size_t i = 0; i < nearby.size(); ++i) {
    // neighbours[i] belongs to nearby[i], because Record builds the store's list in the order of
    // nearby. A neighbour without a forecast, without mapped weather or with an incomplete row is
    // left out.
    if (!forecasts.neighbours[i])
      continue;
    if (std::shared_ptr<const mapping::PlaceWeather> theirs =
            WeatherOf(*forecasts.neighbours[i], shown)) {
      if (std::optional<NearbyRow> row = NeighbourRow(*nearby[i], *theirs))
        rows.push_back(std::move(*row));
    }
  }
  std::optional<CityRecord> record =
      PlaceRecord(place, *weather, rows, shown.date, provider_->Credit());
  return record ? std::make_shared<const CityRecord>(std::move(*record)) : nullptr;
}

std::shared_ptr<const CityRecord> RealWeatherSource::Record(const std::string& gbkCity) {
  if (gbkCity.empty() || gbkCity.size() > kLongestName)
    return nullptr;
  std::optional<std::string> utf8 = FromGbk(gbkCity);
  if (!utf8)
    return nullptr;
  const places::Place* place = places::FindPlace(*utf8);
  if (place == nullptr)
    return nullptr;

  const std::vector<const places::Place*> nearby = places::NearestPlaces(*place, kNeighbours);
  std::vector<store::StoredPlace> neighbours;
  for (const places::Place* neighbour : nearby)
    neighbours.push_back(StoredPlaceOf(*neighbour));
  const store::PageForecasts forecasts = store_.ForPage(StoredPlaceOf(*place), neighbours);
  if (!forecasts.own)
    return nullptr;

  // The shown hour is part of what the record is made of: at midnight the same data makes
  // another page.
  const mapping::CivilTime shown = mapping::BeijingTimeAt(clock_.wall());
  // The record's key is the own version, then one version per neighbour in order, with 0 where a
  // neighbour has no forecast.
  Made made{.versions = {forecasts.own->version}, .hour = mapping::HourNumber(shown), .record = {}};
  for (const auto& forecast : forecasts.neighbours)
    made.versions.push_back(forecast ? forecast->version : 0);
  {
    std::lock_guard lock(mutex_);
    if (const Made* kept = records_.Find(place);
        kept && kept->versions == made.versions && kept->hour == made.hour)
      return kept->record;
  }
  // The record is built outside the lock. A null record is stored too, so a place whose weather
  // yields no page is not rebuilt until its data or the hour changes.
  made.record = MakeRecord(*place, nearby, forecasts, shown);
  std::lock_guard lock(mutex_);
  records_.Put(place, made);
  return made.record;
}

}  // namespace qc::portal
