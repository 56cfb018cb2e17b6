#pragma once
// The one request the real source sends the forecast service: the address that asks for several
// places at once, with every variable the mapping reads, in Beijing time. It only builds the text;
// it sends nothing.

#include <span>
#include <string>
#include <string_view>

namespace qc::portal::openmeteo {

struct Coordinates {
  double latitude = 0;
  double longitude = 0;
};

// The service itself; --api-base replaces it (the tests' stand-in).
inline constexpr std::string_view kDefaultApiBase = "https://api.open-meteo.com";
inline constexpr int kForecastDays = 6;  // today and the next five days

// apiBase + "/v1/forecast?latitude=A,B&longitude=C,D&current=...&hourly=...&daily=...".
// A trailing "/" of apiBase is dropped. Only coordinates go into the address, never a name.
std::string ForecastUrl(std::string_view apiBase, std::span<const Coordinates> places);

// How many calls the service counts for one such request: each place counts, and so does each
// further block of ten variables, as its terms describe.
int WeightedCalls(std::size_t placeCount);

}  // namespace qc::portal::openmeteo
