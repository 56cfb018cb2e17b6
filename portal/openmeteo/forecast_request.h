#pragma once
// The requests the portal sends the forecast service: the address that asks for several places at
// once, in Beijing time, with every variable the mapping reads for a place's own page, or only the
// few a nearby row needs. It only builds the text; it sends nothing.

#include <span>
#include <string>
#include <string_view>

#include "portal/store/forecast_provider.h"

namespace qc::portal::openmeteo {

// The service itself; --api-base replaces it (the tests' stand-in).
inline constexpr std::string_view kDefaultApiBase = "https://api.open-meteo.com";
inline constexpr int kForecastDays = 6;  // today and the next five days

// apiBase + "/v1/forecast?latitude=A,B&longitude=C,D&current=...&hourly=...&daily=...".
// A trailing "/" of apiBase is dropped. Only coordinates go into the address, never a name.
std::string ForecastUrl(std::string_view apiBase, std::span<const store::Coordinates> places,
                        store::Detail detail);

// How many calls the service counts for such a request: each place, times each block of ten
// variables, as its terms describe.
int WeightedCalls(std::size_t placeCount, store::Detail detail);

}  // namespace qc::portal::openmeteo
