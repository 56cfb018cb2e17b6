/*
 * Turns a place's mapped weather into the page's record, and a neighbour's mapped weather into one
 * nearby row, copying texts across field by field. PlaceRecord refuses weather whose today,
 * tonight or first coming day has a condition for which ConditionIconName gives no icon name.
 * NeighbourRow needs only today's condition and both temperatures. The caller supplies the nearby
 * rows and the shown day, and must have mapped the forecasts first.
 */
#include "portal/sources/place_record.h"

#include <cstdio>

#include "portal/page/condition_words.h"
#include "portal/places/place_lookup.h"

namespace qc::portal {
namespace {

bool HasIcon(const std::string& condition) {
  return !ConditionIconName(condition).empty();
}

// "2026年12月13日 星期日", the line under the title.
std::string CalendarLine(const mapping::CivilDate& date) {
  constexpr const char* kWeekdays[] = {"一", "二", "三", "四", "五", "六", "日"};
  char line[64];
  std::snprintf(line, sizeof line, "%d年%d月%d日 星期%s", date.year, date.month, date.day,
                kWeekdays[mapping::Weekday(date)]);
  return line;
}

}  // namespace

std::optional<CityRecord> PlaceRecord(const places::Place& place,
                                      const mapping::PlaceWeather& weather,
                                      std::span<const NearbyRow> nearby,
                                      const mapping::CivilDate& shownDay, std::string_view credit) {
  if (!HasIcon(weather.today.condition) || !HasIcon(weather.tonight.condition))
    return std::nullopt;
  CityRecord record;
  record.name = places::QueryName(place);
  record.province = std::string(place.province);
  record.nearby.assign(nearby.begin(), nearby.end());
  record.date = {};
  record.updated = weather.updated;
  record.credit = std::string(credit);
  record.calendarLine = CalendarLine(shownDay);
  // Today's line carries the current humidity, while tonight's carries the humidity forecast for
  // the night.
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
  for (const mapping::ComingDay& day : weather.days) {
    // A day the mapping could not name ends the strip: the page shows whole days only.
    if (!HasIcon(day.day.condition) || !HasIcon(day.night.condition) || record.days.size() == 4)
      break;
    // A temperature gets the degree sign only when present: "12" becomes "12℃", and an empty one
    // stays empty.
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
  // Reached when there are no coming days or the first one already lacks an icon; such weather
  // gives no record.
  if (record.days.empty())
    return std::nullopt;
  return record;
}

std::optional<NearbyRow> NeighbourRow(const places::Place& place,
                                      const mapping::PlaceWeather& weather) {
  const mapping::HalfDayTexts& day = weather.today;
  const mapping::HalfDayTexts& night = weather.tonight;
  // Only the day condition and both temperatures are required; the night condition may be missing.
  if (day.condition.empty() || day.temperature.empty() || night.temperature.empty())
    return std::nullopt;
  std::string condition = day.condition;
  // When day and night differ they are joined with 转, so day "A" and night "B" give "A转B". The
  // same condition, or an empty night, gives "A" alone.
  if (!night.condition.empty() && night.condition != day.condition)
    condition += "转" + night.condition;
  // The night temperature is the low and the day's the high, taken as given without comparing
  // them.
  return NearbyRow{.queryName = places::QueryName(place),
                   .low = night.temperature,
                   .high = day.temperature,
                   .condition = condition};
}

}  // namespace qc::portal
