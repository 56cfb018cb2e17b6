/*
 * Feeds bodies in the service's layout to ParseForecastBody and checks what comes back: one answer
 * per place asked, in the order asked, each holding the raw JSON and a series of current, hourly
 * and daily values. Nulls, arrays shorter than the time list, and values of the wrong kind become
 * missing values for that slot only. Anything else unexpected refuses the whole body: the shape,
 * the place count, the time offset, the nesting depth or the size. ParsePlaceForecast reads a
 * stored raw place back into the same series.
 */
#include "portal/openmeteo/forecast_json.h"

#include "portal/store/store_limits.h"

#include <gtest/gtest.h>

#include <string>

namespace qc::portal::openmeteo {
namespace {

// One place, two hours and one day, in the service's own layout.
std::string Place(std::string_view extra = "", std::string_view temperature = "8.4") {
  // The extra text goes right after the default offset of 28800 s (eight hours). That lets a row
  // add a second utc_offset_seconds, as the time-zone row of the refusals does.
  return std::string(R"({"latitude":29.375,"longitude":113.125,"utc_offset_seconds":28800,)") +
         std::string(extra) +
         R"("current":{"time":"2026-12-13T07:30","interval":900,"temperature_2m":)" +
         std::string(temperature) +
         R"(,"weather_code":3},"hourly":{"time":["2026-12-13T00:00","2026-12-13T01:00"],)"
         R"("temperature_2m":[7.9,null],"weather_code":[61,3],"wind_speed_10m":[3.5]},)"
         R"("daily":{"time":["2026-12-13"],"sunrise":["2026-12-13T07:10"],)"
         R"("temperature_2m_max":[12.1],"weather_code":[3]}})";
}

TEST(ForecastJson, ReadsOnePlaceWithItsNullsAndShortArraysAsMissing) {
  // The second argument is the number of places asked. With one place, a bare object is accepted.
  std::optional<std::vector<store::ProviderAnswer>> answers = ParseForecastBody(Place(), 1);
  ASSERT_TRUE(answers);
  ASSERT_EQ(answers->size(), 1u);
  const mapping::ForecastSeries& series = (*answers)[0].series;
  EXPECT_EQ(series.current.time, "2026-12-13T07:30");
  EXPECT_EQ(series.current.temperature, 8.4);
  EXPECT_EQ(series.current.humidity, std::nullopt);
  ASSERT_EQ(series.hours.size(), 2u);
  EXPECT_EQ(series.hourTimes[1], "2026-12-13T01:00");
  EXPECT_EQ(series.hours[0].temperature, 7.9);
  // Hourly arrays are read in parallel by index: hour 1's temperature is a null, while its weather
  // code is present.
  EXPECT_EQ(series.hours[1].temperature, std::nullopt);  // null
  EXPECT_EQ(series.hours[1].weatherCode, 3);
  // wind_speed_10m has one element for two times, so hour 1 has no wind value.
  EXPECT_EQ(series.hours[1].windSpeed, std::nullopt);  // the array is shorter than time
  ASSERT_EQ(series.days.size(), 1u);
  EXPECT_EQ(series.days[0].sunrise, "2026-12-13T07:10");
  EXPECT_EQ(series.days[0].temperatureMax, 12.1);
  // What the disk cache keeps reads back the same.
  std::optional<mapping::ForecastSeries> again = ParsePlaceForecast((*answers)[0].raw);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->hours[0].temperature, 7.9);
}

TEST(ForecastJson, ReadsSeveralPlacesInTheOrderAsked) {
  // Two places arrive as a JSON array; the temperatures 1.5 and 2.5 show that the order is kept.
  const std::string body = "[" + Place("", "1.5") + "," + Place("", "2.5") + "]";
  std::optional<std::vector<store::ProviderAnswer>> answers = ParseForecastBody(body, 2);
  ASSERT_TRUE(answers);
  EXPECT_EQ((*answers)[0].series.current.temperature, 1.5);
  EXPECT_EQ((*answers)[1].series.current.temperature, 2.5);
}

TEST(ForecastJson, RefusesWhatIsNotTheServicesAnswer) {
  const std::string place = Place();
  struct Row {
    const char* rule;
    std::string body;
    std::size_t places;
  };
  // Each row must fail the whole parse. Counts that differ in either direction, an object where an
  // array is expected, and a non-object element all count as a wrong place count.
  const Row rows[] = {
      {"empty body", "", 1},
      {"not JSON", "<html>502 Bad Gateway</html>", 1},
      {"cut JSON", place.substr(0, place.size() / 2), 1},
      {"the service's error object", R"({"error":true,"reason":"bad variable"})", 1},
      {"one object where two places were asked", place, 2},
      {"fewer places than asked", "[" + place + "]", 2},
      {"more places than asked", "[" + place + "," + place + "]", 1},
      {"an array element that is no object", "[" + place + ",7]", 2},
      {"no hourly block", R"({"daily":{"time":["2026-12-13"]}})", 1},
      {"times that are not texts", R"({"hourly":{"time":[1,2]},"daily":{"time":["x"]}})", 1},
      {"empty times", R"({"hourly":{"time":[]},"daily":{"time":["2026-12-13"]}})", 1},
      {"another time zone", Place(R"("utc_offset_seconds":0,)"), 1},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), 1},
      {"over the size limit", std::string(store::kMaxAnswerBytes + 1, ' '), 1},
  };
  for (const Row& row : rows)
    EXPECT_FALSE(ParseForecastBody(row.body, row.places)) << row.rule;
}

TEST(ForecastJson, TakesValuesOfTheWrongKindAsMissing) {
  // Each variable holds one value of the wrong kind: text, a fraction for a code, an object, a
  // bool, and a number for a sunrise time. "current" is a string rather than an object.
  const std::string body =
      R"({"hourly":{"time":["2026-12-13T00:00"],"temperature_2m":["warm"],"weather_code":[2.5],)"
      R"("relative_humidity_2m":[{"a":1}],"precipitation":[true]},)"
      R"("daily":{"time":["2026-12-13"],"sunrise":[12]},"current":"now"})";
  std::optional<std::vector<store::ProviderAnswer>> answers = ParseForecastBody(body, 1);
  ASSERT_TRUE(answers);
  const mapping::HourValues& hour = (*answers)[0].series.hours[0];
  EXPECT_EQ(hour.temperature, std::nullopt);
  // 2.5 is a number but not a whole one, and it is still read as missing for a weather code.
  EXPECT_EQ(hour.weatherCode, std::nullopt);
  EXPECT_EQ(hour.humidity, std::nullopt);
  EXPECT_EQ((*answers)[0].series.days[0].sunrise, std::nullopt);
  // A "current" that is no object leaves the current values empty and does not refuse the body.
  EXPECT_TRUE((*answers)[0].series.current.time.empty());
}

}  // namespace
}  // namespace qc::portal::openmeteo
