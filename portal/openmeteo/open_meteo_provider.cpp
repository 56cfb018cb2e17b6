/*
 * Adapts the forecast request, fetch and JSON reader to the store's provider interface. Fetch
 * builds the address and fetches it, parses only a completed 200 answer, and passes Retry-After on
 * whatever the status.
 */
#include "portal/openmeteo/open_meteo_provider.h"

#include "portal/openmeteo/forecast_json.h"

namespace qc::portal::openmeteo {

OpenMeteoProvider::OpenMeteoProvider(std::string apiBase, FetchLimits limits)
    : apiBase_(std::move(apiBase)), limits_(std::move(limits)) {}

store::ProviderResult OpenMeteoProvider::Fetch(std::span<const store::Coordinates> places,
                                               store::Detail detail) {
  const FetchResult fetched = FetchUrl(ForecastUrl(apiBase_, places, detail), limits_);
  store::ProviderResult result;
  result.retryAfter = fetched.retryAfter;
  if (fetched.completed && fetched.status == 200)
    result.answers = ParseForecastBody(fetched.body, places.size());
  return result;
}

// Uses the same variable lists as Fetch: nearby detail has 8 variables, one block of ten, so 2
// places count 2 calls; full detail has 30, so 3 per place.
int OpenMeteoProvider::CountedCalls(std::size_t places, store::Detail detail) const {
  return WeightedCalls(places, detail);
}

std::optional<mapping::ForecastSeries> OpenMeteoProvider::Read(std::string_view raw) const {
  return ParsePlaceForecast(raw);
}

// The credit the data's licence asks for, shown after the time in the region line.
std::string_view OpenMeteoProvider::Credit() const {
  return " 数据来源 Open-Meteo";
}

}  // namespace qc::portal::openmeteo
