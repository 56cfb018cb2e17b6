/*
 * Wraps the one mapping call and supplies the two checks the store's accept test uses: a full
 * answer must support a page, and a nearby answer only a row.
 */
#include "portal/sources/weather_at.h"

namespace qc::portal {

std::optional<mapping::PlaceWeather> WeatherAt(const mapping::ForecastSeries& series,
                                               const mapping::CivilTime& beijingNow) {
  return mapping::MapPlaceWeather(series, beijingNow);
}

bool CanMakePage(const mapping::PlaceWeather& weather) {
  return !weather.today.condition.empty() && !weather.tonight.condition.empty() &&
         !weather.days.empty();
}

bool CanMakeRow(const mapping::PlaceWeather& weather) {
  return !weather.today.condition.empty() && !weather.today.temperature.empty() &&
         !weather.tonight.temperature.empty();
}

}  // namespace qc::portal
