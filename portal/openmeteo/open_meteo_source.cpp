#include "portal/openmeteo/open_meteo_source.h"

#include <algorithm>
#include <stdexcept>

#include "portal/mapping/beijing_clock.h"
#include "portal/mapping/place_weather.h"
#include "portal/openmeteo/forecast_json.h"
#include "portal/openmeteo/forecast_request.h"
#include "portal/openmeteo/place_record.h"
#include "portal/page/city_page.h"
#include "portal/page/gbk.h"
#include "portal/places/place_lookup.h"

namespace qc::portal::openmeteo {
namespace {

using Clock = std::chrono::system_clock;

constexpr std::size_t kNeighbours = 5;
// A city name is a few characters; anything longer is not one, and is not worth converting.
constexpr std::size_t kLongestName = 64;

std::string KeyOf(const places::Place& place) {
  return PlaceKey(place.pinyin, place.latitude, place.longitude);
}

bool IsFresh(const CachedForecast& entry, Clock::time_point now, std::chrono::minutes freshFor) {
  // An entry from the future (a clock set back) is not trusted to be fresh.
  return entry.fetched <= now + std::chrono::minutes(5) && now - entry.fetched < freshFor;
}

bool Usable(const mapping::ForecastSeries& series) {
  std::optional<mapping::PlaceWeather> weather =
      mapping::MapPlaceWeather(series, mapping::BeijingNow());
  return weather && !weather->today.condition.empty() && !weather->tonight.condition.empty() &&
         !weather->days.empty();
}

}  // namespace

OpenMeteoSource::OpenMeteoSource(SourceOptions options)
    : options_(std::move(options)), cache_(options_.cacheFolder), pacing_(options_.ceilings) {}

int OpenMeteoSource::RequestsSent() const {
  std::lock_guard lock(mutex_);
  return requestsSent_;
}

std::shared_ptr<const CachedForecast> OpenMeteoSource::Entry(const places::Place& place) {
  return cache_.Get(KeyOf(place));
}

std::shared_ptr<const mapping::PlaceWeather> OpenMeteoSource::WeatherOf(
    const places::Place& place, const mapping::CivilTime& now) {
  const std::string key = KeyOf(place);
  std::shared_ptr<const CachedForecast> entry = cache_.Get(key);
  if (!entry)
    return nullptr;
  {
    std::lock_guard lock(mutex_);
    if (auto found = mapped_.find(key);
        found != mapped_.end() && found->second.entry == entry && found->second.at == now)
      return found->second.weather;
  }
  std::optional<mapping::PlaceWeather> weather = mapping::MapPlaceWeather(entry->series, now);
  auto shared =
      weather ? std::make_shared<const mapping::PlaceWeather>(std::move(*weather)) : nullptr;
  std::lock_guard lock(mutex_);
  mapped_[key] = Mapped{entry, now, shared};
  return shared;
}

void OpenMeteoSource::Refresh(const std::vector<const places::Place*>& group) {
  const Clock::time_point now = Clock::now();
  std::vector<const places::Place*> stale;
  for (const places::Place* place : group) {
    std::shared_ptr<const CachedForecast> entry = Entry(*place);
    if (!entry || !IsFresh(*entry, now, options_.freshFor))
      stale.push_back(place);
  }
  if (stale.empty())
    return;

  std::unique_lock lock(mutex_);
  // Places another request is fetching now are waited for, not asked for twice.
  std::vector<const places::Place*> mine;
  std::vector<std::string> awaited;
  for (const places::Place* place : stale) {
    const std::string key = KeyOf(*place);
    if (inFlight_.count(key) != 0)
      awaited.push_back(key);
    else
      mine.push_back(place);
  }
  const int calls = WeightedCalls(mine.size());
  if (!mine.empty() && pacing_.MayFetch(now, calls)) {
    for (const places::Place* place : mine)
      inFlight_.insert(KeyOf(*place));
    pacing_.Sent(now, calls);
    ++requestsSent_;
    lock.unlock();

    std::vector<Coordinates> coordinates;
    for (const places::Place* place : mine)
      coordinates.push_back({place->latitude, place->longitude});
    const FetchResult result = FetchUrl(ForecastUrl(options_.apiBase, coordinates), options_.fetch);
    std::optional<std::vector<PlaceAnswer>> answers;
    if (result.completed && result.status == 200)
      answers = ParseForecastBody(result.body, mine.size());
    // Good answers replace what was kept; anything else leaves it as it was. An answer of the
    // right shape that the mapping cannot make a page of (nulls everywhere) is not good.
    bool allGood = answers.has_value();
    if (answers) {
      const Clock::time_point fetched = Clock::now();
      for (std::size_t i = 0; i < mine.size(); ++i) {
        PlaceAnswer& answer = (*answers)[i];
        if (!Usable(answer.series)) {
          allGood = false;
          continue;
        }
        cache_.Put(KeyOf(*mine[i]),
                   CachedForecast{std::move(answer.series), std::move(answer.json), fetched});
      }
    }

    lock.lock();
    if (allGood)
      pacing_.Succeeded();
    else
      pacing_.Failed(Clock::now(), result.retryAfter);
    for (const places::Place* place : mine)
      inFlight_.erase(KeyOf(*place));
    fetched_.notify_all();
  }
  // Bounded by the fetch's own limit, so a request never waits past the portal's answer time.
  const auto deadline = Clock::now() + options_.fetch.total + std::chrono::milliseconds(500);
  fetched_.wait_until(lock, deadline, [&] {
    return std::none_of(awaited.begin(), awaited.end(),
                        [&](const std::string& key) { return inFlight_.count(key) != 0; });
  });
}

std::optional<std::string> OpenMeteoSource::Page(const std::string& gbkName) {
  if (gbkName.empty() || gbkName.size() > kLongestName)
    return std::nullopt;
  std::optional<std::string> utf8 = FromGbk(gbkName);
  if (!utf8)
    return std::nullopt;
  const places::Place* place = places::FindPlace(*utf8);
  if (place == nullptr)
    return std::nullopt;

  std::vector<const places::Place*> group{place};
  for (const places::Place* neighbour : places::NearestPlaces(*place, kNeighbours))
    group.push_back(neighbour);
  Refresh(group);

  // The page is cut at the real hour in Beijing, however old the kept data is.
  const mapping::CivilTime now = mapping::BeijingNow();
  std::shared_ptr<const CachedForecast> own = Entry(*place);
  std::shared_ptr<const mapping::PlaceWeather> weather = WeatherOf(*place, now);
  if (!own || !weather)
    return std::nullopt;
  std::vector<NearbyRow> rows;
  for (std::size_t i = 1; i < group.size(); ++i) {
    if (std::shared_ptr<const mapping::PlaceWeather> theirs = WeatherOf(*group[i], now)) {
      if (std::optional<NearbyRow> row = NeighbourRow(*group[i], *theirs))
        rows.push_back(std::move(*row));
    }
  }
  std::optional<CityRecord> record =
      PlaceRecord(*place, *weather, rows, mapping::DateText(now.date));
  if (!record)
    return std::nullopt;
  try {
    return BuildCityPage(*record);
  } catch (const std::exception&) {
    // A text the template cannot carry (outside GBK, say) makes no page rather than a broken one.
    return std::nullopt;
  }
}

}  // namespace qc::portal::openmeteo
