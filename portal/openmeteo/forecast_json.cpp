/*
 * Turns the forecast service's JSON body into ForecastSeries values and refuses anything not in
 * the service's shape. Parse bounds the body's size and bracket depth, then parses without
 * exceptions. ParseForecastBody matches the top level to the number of places asked, and SeriesOf
 * reads each place's object. Within a place, the hourly and daily "time" arrays fix how many rows
 * there are, and each variable is read element by element, so a short, missing or wrong-kind array
 * only leaves that value empty instead of failing the place.
 */
#include "portal/openmeteo/forecast_json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "portal/store/store_limits.h"

namespace qc::portal::openmeteo {
namespace {

using mapping::CurrentValues;
using mapping::DayValues;
using mapping::ForecastSeries;
using mapping::HourValues;
using nlohmann::json;

// The service's answers are three levels deep; anything far deeper is not one, and refusing it
// before parsing keeps a hostile body from costing more than its size.
constexpr int kMaxDepth = 16;
// Sixteen days of hours is the most the service gives; more is not an answer of its.
constexpr std::size_t kMaxHours = 16 * 24 * 2;
// Like kMaxHours, this allows twice the sixteen days the service gives at most.
constexpr std::size_t kMaxDays = 32;
// Beijing time, as the request asks: answers in another offset would cut the days wrongly.
constexpr int kBeijingOffsetSeconds = 8 * 3600;

// Counts opening brackets outside strings, so a body like {"a":"[[["} has depth 1. Balance is not
// checked here; a malformed body is turned away by the parser afterwards.
bool NestingWithin(std::string_view body, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : body) {
    if (inString) {
      // The character after a backslash is skipped, so \" inside a string does not end it, while
      // \\" does.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The check fails at the first opener past the limit: with a limit of 16, the 17th nested
      // bracket returns false at once.
      if (++depth > limit)
        return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// Integers and floats both count; a quoted "12" is a string and so counts as missing.
std::optional<double> Number(const json& value) {
  if (!value.is_number())
    return std::nullopt;
  double number = value.get<double>();
  if (!std::isfinite(number))
    return std::nullopt;
  return number;
}

// Only whole numbers from 0 to 1000 are codes: 61.0 gives 61, while 61.5 or -1 give nullopt.
std::optional<int> Code(const json& value) {
  std::optional<double> number = Number(value);
  if (!number || *number < 0 || *number > 1000 || *number != std::floor(*number))
    return std::nullopt;
  return static_cast<int>(*number);
}

// The limit is 40 bytes of UTF-8, not 40 characters.
std::optional<std::string> ShortText(const json& value) {
  if (!value.is_string())
    return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.size() > 40)
    return std::nullopt;
  return text;
}

const json* Member(const json& object, const char* name) {
  if (!object.is_object())
    return nullptr;
  auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

// A missing member yields a shared null, so Number, Code and ShortText on it simply give nullopt.
const json& Field(const json& object, const char* name) {
  static const json kNull;
  const json* member = Member(object, name);
  return member != nullptr ? *member : kNull;
}

// Element i of the array `name` in `block`; null (missing) when the array is absent, shorter or of
// another kind.
const json& ElementAt(const json& block, const char* name, std::size_t i) {
  // Returning a shared null rather than nullptr lets each field read go straight into Number or
  // Code.
  static const json kNull;
  const json* array = Member(block, name);
  if (array == nullptr || !array->is_array() || i >= array->size())
    return kNull;
  return (*array)[i];
}

// The time strings of a block; nullopt when they are not all short strings.
std::optional<std::vector<std::string>> Times(const json& block, std::size_t limit) {
  // An empty time array, or one over the limit, makes Times fail, and with it the whole place.
  const json* times = Member(block, "time");
  if (times == nullptr || !times->is_array() || times->empty() || times->size() > limit)
    return std::nullopt;
  std::vector<std::string> out;
  out.reserve(times->size());
  for (const json& time : *times) {
    std::optional<std::string> text = ShortText(time);
    if (!text)
      return std::nullopt;
    out.push_back(std::move(*text));
  }
  return out;
}

std::optional<ForecastSeries> SeriesOf(const json& place) {
  // An "error" member means the service answered this place with a refusal.
  if (!place.is_object() || Member(place, "error") != nullptr)
    return std::nullopt;
  if (const json* offset = Member(place, "utc_offset_seconds")) {
    // A non-number offset becomes nullopt, which differs from 28800, so it is refused like a wrong
    // offset; an absent offset is accepted.
    if (Number(*offset) != std::optional<double>(kBeijingOffsetSeconds))
      return std::nullopt;
  }
  const json* hourly = Member(place, "hourly");
  const json* daily = Member(place, "daily");
  if (hourly == nullptr || daily == nullptr)
    return std::nullopt;
  std::optional<std::vector<std::string>> hourTimes = Times(*hourly, kMaxHours);
  std::optional<std::vector<std::string>> dayTimes = Times(*daily, kMaxDays);
  if (!hourTimes || !dayTimes)
    return std::nullopt;

  ForecastSeries series;
  series.hourTimes = std::move(*hourTimes);
  series.hours.reserve(series.hourTimes.size());
  // The number of hours comes from the time array alone: extra values are ignored, and missing
  // ones stay nullopt.
  for (std::size_t i = 0; i < series.hourTimes.size(); ++i) {
    const json& h = *hourly;
    series.hours.push_back(HourValues{
        .weatherCode = Code(ElementAt(h, "weather_code", i)),
        .temperature = Number(ElementAt(h, "temperature_2m", i)),
        .apparentTemperature = Number(ElementAt(h, "apparent_temperature", i)),
        .humidity = Number(ElementAt(h, "relative_humidity_2m", i)),
        .precipitation = Number(ElementAt(h, "precipitation", i)),
        .rain = Number(ElementAt(h, "rain", i)),
        .showers = Number(ElementAt(h, "showers", i)),
        .snowfall = Number(ElementAt(h, "snowfall", i)),
        .cloudCover = Number(ElementAt(h, "cloud_cover", i)),
        .windSpeed = Number(ElementAt(h, "wind_speed_10m", i)),
        .windDirection = Number(ElementAt(h, "wind_direction_10m", i)),
        .uvIndex = Number(ElementAt(h, "uv_index", i)),
        .visibility = Number(ElementAt(h, "visibility", i)),
        .precipitationProbability = Number(ElementAt(h, "precipitation_probability", i)),
    });
  }
  for (std::size_t i = 0; i < dayTimes->size(); ++i) {
    const json& d = *daily;
    series.days.push_back(DayValues{
        .date = (*dayTimes)[i],
        .sunrise = ShortText(ElementAt(d, "sunrise", i)),
        .sunset = ShortText(ElementAt(d, "sunset", i)),
        .weatherCode = Code(ElementAt(d, "weather_code", i)),
        .temperatureMax = Number(ElementAt(d, "temperature_2m_max", i)),
        .temperatureMin = Number(ElementAt(d, "temperature_2m_min", i)),
        .uvIndexMax = Number(ElementAt(d, "uv_index_max", i)),
        .precipitationSum = Number(ElementAt(d, "precipitation_sum", i)),
        .snowfallSum = Number(ElementAt(d, "snowfall_sum", i)),
        .precipitationProbabilityMax = Number(ElementAt(d, "precipitation_probability_max", i)),
        .daylightDuration = Number(ElementAt(d, "daylight_duration", i)),
    });
  }
  // The current block is optional (the nearby request asks for none); without it series.current
  // keeps its default.
  if (const json* current = Member(place, "current"); current != nullptr && current->is_object()) {
    const json& c = *current;
    series.current = CurrentValues{
        .time = ShortText(Field(c, "time")).value_or(""),
        .weatherCode = Code(Field(c, "weather_code")),
        .temperature = Number(Field(c, "temperature_2m")),
        .apparentTemperature = Number(Field(c, "apparent_temperature")),
        .humidity = Number(Field(c, "relative_humidity_2m")),
        .windSpeed = Number(Field(c, "wind_speed_10m")),
        .windDirection = Number(Field(c, "wind_direction_10m")),
    };
  }
  return series;
}

std::optional<json> Parse(std::string_view body) {
  // The size check comes first, so the nesting scan never runs over more than kMaxAnswerBytes.
  if (body.size() > store::kMaxAnswerBytes || !NestingWithin(body, kMaxDepth))
    return std::nullopt;
  // With exceptions off, a syntax error yields a discarded value instead of throwing.
  json parsed = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded())
    return std::nullopt;
  return parsed;
}

}  // namespace

std::optional<std::vector<store::ProviderAnswer>> ParseForecastBody(std::string_view body,
                                                                    std::size_t placeCount) {
  std::optional<json> parsed = Parse(body);
  if (!parsed || placeCount == 0)
    return std::nullopt;
  std::vector<const json*> places;
  // The array must match exactly: asking for 3 places and getting 2 objects gives nullopt.
  if (parsed->is_array()) {
    if (parsed->size() != placeCount)
      return std::nullopt;
    for (const json& place : *parsed)
      places.push_back(&place);
  } else if (placeCount == 1) {
    places.push_back(&*parsed);
  } else {
    return std::nullopt;
  }
  std::vector<store::ProviderAnswer> answers;
  for (const json* place : places) {
    std::optional<ForecastSeries> series = SeriesOf(*place);
    // Answers are matched to places by position, so one unreadable place fails the whole body.
    if (!series)
      return std::nullopt;
    // The parser has checked the UTF-8, so nothing is replaced; the handler only keeps dump() from
    // ever throwing.
    answers.push_back(
        {std::move(*series), place->dump(-1, ' ', false, json::error_handler_t::replace)});
  }
  return answers;
}

std::optional<mapping::ForecastSeries> ParsePlaceForecast(std::string_view text) {
  std::optional<json> parsed = Parse(text);
  if (!parsed)
    return std::nullopt;
  return SeriesOf(*parsed);
}

}  // namespace qc::portal::openmeteo
