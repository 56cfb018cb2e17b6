#pragma once
// Reads the forecast service's JSON answers into ForecastSeries. It trusts nothing: a body that is
// not the service's shape gives nullopt, a value of the wrong kind counts as missing, and size and
// nesting are bounded before anything is parsed. It does no networking and no mapping.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "portal/mapping/forecast_series.h"

namespace qc::portal::openmeteo {

// Bodies above this are refused unread: six places of six days come to about 150 KB.
inline constexpr std::size_t kMaxForecastBody = 4 * 1024 * 1024;

struct PlaceAnswer {
  mapping::ForecastSeries series;
  std::string json;  // this place's object alone, as the disk cache keeps it
};

// The answer to a request for `placeCount` places: one object for one place, an array of that
// many objects, in the order asked, for several.
std::optional<std::vector<PlaceAnswer>> ParseForecastBody(std::string_view body,
                                                          std::size_t placeCount);

// One place's object, as PlaceAnswer::json holds it.
std::optional<mapping::ForecastSeries> ParsePlaceForecast(std::string_view json);

}  // namespace qc::portal::openmeteo
