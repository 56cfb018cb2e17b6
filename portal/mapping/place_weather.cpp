#include "portal/mapping/place_weather.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "portal/mapping/calendar_text.h"
#include "portal/mapping/half_day.h"
#include "portal/mapping/half_day_condition.h"
#include "portal/mapping/half_day_wind.h"
#include "portal/mapping/living_index.h"
#include "portal/mapping/measurement_text.h"
#include "portal/mapping/value_ranges.h"
#include "portal/mapping/weather_codes.h"

namespace qc::portal::mapping {
namespace {

constexpr int kComingDays = 4;
// The car-washing index looks at today and the two days after it.
constexpr int kCarWashDays = 3;

// A half-day's texts with the numbers behind them, which the living indices read.
struct HalfDaySummary {
  HalfDayTexts texts;
  std::optional<double> temperature;
  std::optional<double> humidity;

  bool Empty() const { return texts.condition.empty() && texts.temperature.empty(); }
};

// The first day of the series dated `dayNumber`; nullptr when there is none.
const DayValues* DayOf(const ForecastSeries& series, std::int64_t dayNumber) {
  for (const DayValues& day : series.days) {
    const std::optional<CivilDate> date = ParseDate(day.date);
    if (date && DayNumber(*date) == dayNumber)
      return &day;
  }
  return nullptr;
}

std::optional<double> Mean(std::optional<double> a, std::optional<double> b) {
  if (a && b)
    return (*a + *b) / 2.0;
  return a ? a : b;
}

// The daytime shows its highest temperature and the night its lowest, as forecasts do; the daily
// values stand in when the hours have none. A night's low falls in the early morning, so the next
// day's minimum stands in for it before the night's own date's.
std::optional<double> FallbackTemperature(const ForecastSeries& series, std::int64_t dayNumber,
                                          HalfDay half) {
  if (half == HalfDay::Daytime) {
    const DayValues* day = DayOf(series, dayNumber);
    return day ? Usable(day->temperatureMax, kTemperatureRange) : std::nullopt;
  }
  for (const std::int64_t candidate : {dayNumber + 1, dayNumber}) {
    const DayValues* day = DayOf(series, candidate);
    if (const std::optional<double> low =
            day ? Usable(day->temperatureMin, kTemperatureRange) : std::nullopt)
      return low;
  }
  return std::nullopt;
}

HalfDaySummary Summarise(const ForecastSeries& series, const HourIndex& index,
                         std::int64_t dayNumber, HalfDay half) {
  const std::vector<const HourValues*> hours = index.Hours(DateOfDayNumber(dayNumber), half);
  HalfDaySummary summary;
  double humiditySum = 0.0;
  int humidityCount = 0;
  for (const HourValues* hour : hours) {
    if (const std::optional<double> temperature = Usable(hour->temperature, kTemperatureRange)) {
      if (!summary.temperature)
        summary.temperature = temperature;
      else if (half == HalfDay::Daytime)
        summary.temperature = std::max(*summary.temperature, *temperature);
      else
        summary.temperature = std::min(*summary.temperature, *temperature);
    }
    if (const std::optional<double> humidity = Usable(hour->humidity, kHumidityRange)) {
      humiditySum += *humidity;
      ++humidityCount;
    }
  }
  if (!summary.temperature)
    summary.temperature = FallbackTemperature(series, dayNumber, half);
  if (humidityCount > 0)
    summary.humidity = humiditySum / humidityCount;

  HalfDayTexts& texts = summary.texts;
  texts.condition = HalfDayCondition(hours);
  if (summary.temperature)
    texts.temperature = WholeDegreesText(*summary.temperature);
  HalfDayWind wind = SummariseWind(hours);
  texts.wind = std::move(wind.line);
  texts.windDirection = std::move(wind.direction);
  texts.windForce = std::move(wind.force);
  if (summary.humidity)
    texts.humidity = HumidityText(*summary.humidity);
  return summary;
}

// Wet when rain or snow names either half-day; without hours, the daily code (the day's worst
// weather) decides; unknown without either.
std::optional<bool> IsWetDay(const ForecastSeries& series, std::int64_t dayNumber,
                             const HalfDaySummary& day, const HalfDaySummary& night) {
  if (!day.texts.condition.empty() || !night.texts.condition.empty())
    return IsWetCondition(day.texts.condition) || IsWetCondition(night.texts.condition);
  const DayValues* values = DayOf(series, dayNumber);
  if (!values || !values->weatherCode)
    return std::nullopt;
  const std::optional<CodeMeaning> meaning = MeaningOfCode(*values->weatherCode);
  return meaning ? std::optional<bool>(IsPrecipitation(*meaning)) : std::nullopt;
}

// The service's current block describes its own moment; an hour away from now, the forecast for
// the hour that holds now is the better guess (a page served from old data, a clock far off).
constexpr std::int64_t kCurrentValuesKeepMinutes = 60;

bool CurrentIsNow(const ForecastSeries& series, const CivilTime& now) {
  const std::optional<CivilTime> current = ParseDateTime(series.current.time);
  if (!current)
    return false;
  const std::int64_t apart = MinuteNumber(now) - MinuteNumber(*current);
  return apart <= kCurrentValuesKeepMinutes && apart >= -kCurrentValuesKeepMinutes;
}

// The current value while it is now's, else (or when the current block lacks it) the value of the
// hour that holds now.
std::optional<double> NowValue(const ForecastSeries& series, const HourIndex& index,
                               const CivilTime& now, std::optional<double> CurrentValues::*current,
                               std::optional<double> HourValues::*hourly, ValueRange range) {
  if (CurrentIsNow(series, now)) {
    if (const std::optional<double> value = Usable(series.current.*current, range))
      return value;
  }
  const HourValues* hour = index.HourAt(now);
  return hour ? Usable(hour->*hourly, range) : std::nullopt;
}

std::optional<double> HighestUvIndex(const DayValues* today, const HourIndex& index,
                                     const CivilDate& date) {
  if (const std::optional<double> daily =
          today ? Usable(today->uvIndexMax, kUvIndexRange) : std::nullopt)
    return daily;
  std::optional<double> highest;
  for (const HourValues* hour : index.Hours(date, HalfDay::Daytime)) {
    if (const std::optional<double> uv = Usable(hour->uvIndex, kUvIndexRange))
      highest = std::max(highest.value_or(*uv), *uv);
  }
  return highest;
}

void FillSun(const DayValues* today, PlaceWeather& weather) {
  if (!today)
    return;
  const std::string sunrise = today->sunrise.value_or("");
  const std::string sunset = today->sunset.value_or("");
  weather.sunrise = ClockText(sunrise);
  weather.sunset = ClockText(sunset);
  std::optional<int> minutes = MinutesOfDaylight(sunrise, sunset);
  if (!minutes) {
    if (const std::optional<double> seconds = Usable(today->daylightDuration, kDaylightRange))
      minutes = static_cast<int>(std::lround(*seconds / 60.0));
  }
  if (minutes)
    weather.dayLength = DayLengthText(*minutes);
}

}  // namespace

std::optional<PlaceWeather> MapPlaceWeather(const ForecastSeries& series, const CivilTime& now) {
  const CivilDate& todayDate = now.date;
  const std::int64_t today = DayNumber(todayDate);
  const HourIndex index(series);
  const HalfDaySummary daytime = Summarise(series, index, today, HalfDay::Daytime);
  const HalfDaySummary tonight = Summarise(series, index, today, HalfDay::Night);
  if (daytime.Empty() && tonight.Empty())
    return std::nullopt;

  PlaceWeather weather;
  weather.updated = UpdatedText(series.current.time);
  weather.today = daytime.texts;
  weather.tonight = tonight.texts;
  if (const std::optional<double> felt =
          NowValue(series, index, now, &CurrentValues::apparentTemperature,
                   &HourValues::apparentTemperature, kTemperatureRange))
    weather.felt = WholeDegreesText(*felt);
  if (const std::optional<double> humidity = NowValue(series, index, now, &CurrentValues::humidity,
                                                      &HourValues::humidity, kHumidityRange))
    weather.humidityNow = HumidityText(*humidity);
  const DayValues* todayValues = DayOf(series, today);
  FillSun(todayValues, weather);

  std::vector<std::optional<bool>> wet = {IsWetDay(series, today, daytime, tonight)};
  bool consecutive = true;
  for (int offset = 1; offset <= kComingDays; ++offset) {
    const std::int64_t dayNumber = today + offset;
    const HalfDaySummary day = Summarise(series, index, dayNumber, HalfDay::Daytime);
    const HalfDaySummary night = Summarise(series, index, dayNumber, HalfDay::Night);
    if (offset < kCarWashDays)
      wet.push_back(IsWetDay(series, dayNumber, day, night));
    // The days stay consecutive: a gap ends the list rather than leaving a hole in it.
    consecutive = consecutive && !(day.Empty() && night.Empty());
    if (consecutive)
      weather.days.push_back({DayHeading(DateOfDayNumber(dayNumber)), day.texts, night.texts});
  }

  if (const std::optional<double> mean = Mean(daytime.temperature, tonight.temperature))
    weather.livingIndex[0] = DressingIndex(*mean);
  if (const std::optional<double> uv = HighestUvIndex(todayValues, index, todayDate))
    weather.livingIndex[1] = UltravioletIndex(*uv);
  weather.livingIndex[2] = CarWashIndex(wet);
  weather.livingIndex[3] = ColdRiskIndex(
      {daytime.temperature, tonight.temperature, Mean(daytime.humidity, tonight.humidity)});
  return weather;
}

}  // namespace qc::portal::mapping
