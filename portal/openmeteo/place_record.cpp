/*
 * Turns one place and what the mapping made of its forecast into the page's CityRecord, and a
 * neighbour's mapped forecast into a one-line nearby row. A record is refused when today, tonight
 * or the first coming day has a condition without an icon, because the page builder throws on such
 * a condition. The coming days are cut at the first one without an icon, and at four days. Coming
 * days get their ℃ sign here. Today's temperatures are left bare because the page template appends
 * the sign itself.
 */
#include "portal/openmeteo/place_record.h"

#include <cstdio>

#include "portal/page/condition_words.h"
#include "portal/places/place_lookup.h"

namespace qc::portal::openmeteo {
namespace {

bool HasIcon(const std::string& condition) {
  // A condition counts as known only when ConditionIconName gives it a picture name; an empty name
  // means the page has no image for it.
  return !ConditionIconName(condition).empty();
}

// "2026年12月13日 星期日" for the line under the title, from "2026-12-13"; empty when the date is
// not one.
std::string CalendarLine(std::string_view isoDate) {
  int year = 0;
  int month = 0;
  int day = 0;
  // Exactly three numbers must parse and month and day must be in range; otherwise the line under
  // the title is left empty rather than wrong.
  if (std::sscanf(std::string(isoDate).c_str(), "%4d-%2d-%2d", &year, &month, &day) != 3 ||
      month < 1 || month > 12 || day < 1 || day > 31)
    return {};
  // Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
  const int y = year - (month <= 2 ? 1 : 0);
  // Counting January and February as months of the previous year puts the leap day at the end of
  // the counted year; subtracting 399 makes the era division round down for negative years.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For "1970-01-03" these steps give y=1969, era 4, yearOfEra 369, dayOfYear 308, dayOfEra 135082
  // and so days 2.
  const long days = static_cast<long>(era) * 146097 + dayOfEra - 719468;
  // Index 0 is the weekday of day 0, and the double modulo keeps dates before 1970 in 0..6: day 2
  // lands on "六", day -1 on "三".
  constexpr const char* kWeekdays[] = {"四", "五", "六", "日",
                                       "一", "二", "三"};  // from a Thursday
  char line[64];
  std::snprintf(line, sizeof line, "%d年%d月%d日 星期%s", year, month, day,
                kWeekdays[((days % 7) + 7) % 7]);
  return line;
}

}  // namespace

std::optional<CityRecord> PlaceRecord(const places::Place& place,
                                      const mapping::PlaceWeather& weather,
                                      std::span<const NearbyRow> nearby,
                                      std::string_view todayDate) {
  // Today and tonight both need a picture, since the page shows a large image for each half.
  if (!HasIcon(weather.today.condition) || !HasIcon(weather.tonight.condition))
    return std::nullopt;
  CityRecord record;
  record.name = places::QueryName(place);
  record.province = std::string(place.province);
  // The nearby rows are copied as given; which neighbours appear, and in what order, is up to the
  // caller.
  record.nearby.assign(nearby.begin(), nearby.end());
  record.date = {};
  record.updated = weather.updated;
  record.credit = std::string(kCredit);
  record.calendarLine = CalendarLine(todayDate);
  record.today = TodayRecord{
      .dayCondition = weather.today.condition,
      .dayTemperature = weather.today.temperature,
      .feltTemperature = weather.felt,
      .dayWind = weather.today.wind,
      .dayLine = weather.humidityNow,
      .nightCondition = weather.tonight.condition,
      .nightTemperature = weather.tonight.temperature,
      .nightWind = weather.tonight.wind,
      .nightLine = weather.tonight.humidity,
  };
  record.sunrise = weather.sunrise;
  record.sunset = weather.sunset;
  record.dayLength = weather.dayLength;
  record.livingIndex = weather.livingIndex;
  // At most four days are copied; a day with an empty heading gets the page's default heading for
  // its position.
  for (const mapping::ComingDay& day : weather.days) {
    // A day the mapping could not name ends the strip: the page shows whole days only.
    if (!HasIcon(day.day.condition) || !HasIcon(day.night.condition) || record.days.size() == 4)
      break;
    // An empty temperature stays empty instead of becoming a bare "℃".
    record.days.push_back(ForecastDay{
        .dayCondition = day.day.condition,
        .dayTemperature = day.day.temperature.empty() ? "" : day.day.temperature + "℃",
        .dayWind = day.day.windDirection,
        .dayForce = day.day.windForce,
        .nightCondition = day.night.condition,
        .nightTemperature = day.night.temperature.empty() ? "" : day.night.temperature + "℃",
        .nightWind = day.night.windDirection,
        .nightForce = day.night.windForce,
        .dayIcon = {},
        .heading = day.heading,
    });
  }
  // Without one whole coming day the page would have no forecast strip, so no record is made.
  if (record.days.empty())
    return std::nullopt;
  return record;
}

std::optional<NearbyRow> NeighbourRow(const places::Place& place,
                                      const mapping::PlaceWeather& weather) {
  const mapping::HalfDayTexts& day = weather.today;
  const mapping::HalfDayTexts& night = weather.tonight;
  // A neighbour needs today's condition and both temperatures; a missing night condition is
  // allowed and leaves only the day's.
  if (day.condition.empty() || day.temperature.empty() || night.temperature.empty())
    return std::nullopt;
  // Day "多云" with night "小雨" gives "多云转小雨"; equal halves give "多云" once.
  std::string condition = day.condition;
  if (!night.condition.empty() && night.condition != day.condition)
    condition += "转" + night.condition;
  // Tonight's temperature is the low and today's the high, shown by the page as low~high℃.
  return NearbyRow{.queryName = places::QueryName(place),
                   .low = night.temperature,
                   .high = day.temperature,
                   .condition = condition};
}

}  // namespace qc::portal::openmeteo
