#include "portal/openmeteo/forecast_request.h"

#include <charconv>
#include <cmath>

namespace qc::portal::openmeteo {
namespace {

// The names as the service spells them; an unknown name is an error there, so they are fixed.
struct VariableLists {
  std::string_view current;
  std::string_view hourly;
  std::string_view daily;
  int days;
};

constexpr VariableLists kFull = {
    .current =
        "temperature_2m,relative_humidity_2m,apparent_temperature,weather_code,"
        "wind_speed_10m,wind_direction_10m",
    .hourly =
        "temperature_2m,relative_humidity_2m,apparent_temperature,precipitation,rain,"
        "showers,snowfall,weather_code,cloud_cover,wind_speed_10m,wind_direction_10m,"
        "uv_index,visibility,precipitation_probability",
    .daily =
        "weather_code,temperature_2m_max,temperature_2m_min,sunrise,sunset,"
        "daylight_duration,uv_index_max,precipitation_sum,snowfall_sum,"
        "precipitation_probability_max",
    .days = kForecastDays,
};
// A nearby row shows today's daytime and tonight: their conditions (named from the hours' codes
// and amounts) and temperatures (with the daily extremes standing in). Eight variables: one call
// per place instead of three. Three days cover tonight whatever the hour.
constexpr VariableLists kNearby = {
    .current = "",
    .hourly = "temperature_2m,precipitation,rain,showers,snowfall,weather_code",
    .daily = "temperature_2m_max,temperature_2m_min",
    .days = 3,
};

const VariableLists& ListsFor(store::Detail detail) {
  return detail == store::Detail::Full ? kFull : kNearby;
}

std::size_t CountNames(std::string_view list) {
  if (list.empty())
    return 0;
  std::size_t names = 1;
  for (char c : list)
    names += c == ',' ? 1 : 0;
  return names;
}

// Four decimals place a point within about ten metres, far finer than the model's grid. The
// text does not depend on the C locale.
void AppendCoordinate(std::string& out, double value) {
  if (!std::isfinite(value))
    value = 0;
  char buffer[32];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  if (error == std::errc())
    out.append(buffer, end);
  else
    out += '0';
}

}  // namespace

std::string ForecastUrl(std::string_view apiBase, std::span<const store::Coordinates> places,
                        store::Detail detail) {
  while (apiBase.ends_with('/'))
    apiBase.remove_suffix(1);
  std::string url(apiBase);
  url += "/v1/forecast?latitude=";
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (i > 0)
      url += ',';
    AppendCoordinate(url, places[i].latitude);
  }
  url += "&longitude=";
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (i > 0)
      url += ',';
    AppendCoordinate(url, places[i].longitude);
  }
  const VariableLists& lists = ListsFor(detail);
  if (!lists.current.empty()) {
    url += "&current=";
    url += lists.current;
  }
  url += "&hourly=";
  url += lists.hourly;
  url += "&daily=";
  url += lists.daily;
  url += "&timezone=Asia%2FShanghai&wind_speed_unit=ms&forecast_days=";
  url += std::to_string(lists.days);
  return url;
}

int WeightedCalls(std::size_t placeCount, store::Detail detail) {
  const VariableLists& lists = ListsFor(detail);
  const std::size_t variables =
      CountNames(lists.current) + CountNames(lists.hourly) + CountNames(lists.daily);
  return static_cast<int>(placeCount * ((variables + 9) / 10));
}

}  // namespace qc::portal::openmeteo
