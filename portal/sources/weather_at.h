#pragma once
// The real source's one call of the mapping: what a series shows at a Beijing date and hour.

#include <optional>

#include "portal/mapping/civil_time.h"
#include "portal/mapping/forecast_series.h"
#include "portal/mapping/place_weather.h"

namespace qc::portal {

std::optional<mapping::PlaceWeather> WeatherAt(const mapping::ForecastSeries& series,
                                               const mapping::CivilTime& beijingNow);

// Whether the weather has what a page needs (today's conditions and at least one coming day), or
// what a nearby row needs (today's conditions and temperatures).
bool CanMakePage(const mapping::PlaceWeather& weather);
bool CanMakeRow(const mapping::PlaceWeather& weather);

}  // namespace qc::portal
