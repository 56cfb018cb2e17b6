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
#include "portal/store/forecast_provider.h"

namespace qc::portal::openmeteo {

// The answer to a request for `placeCount` places: one object for one place, an array of that
// many objects, in the order asked, for several. Each answer's raw text is its place's object
// alone. Bodies above store::kMaxAnswerBytes are refused unread.
std::optional<std::vector<store::ProviderAnswer>> ParseForecastBody(std::string_view body,
                                                                    std::size_t placeCount);

// One place's object, as ProviderAnswer::raw holds it.
std::optional<mapping::ForecastSeries> ParsePlaceForecast(std::string_view json);

}  // namespace qc::portal::openmeteo
