// The whole mapping over a hand-made week for one place, and over series that are messy, short,
// empty or hostile: fewer texts, never a crash or a nonsense text.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "portal/mapping/place_weather.h"

namespace qc::portal::mapping {

// Readable failures for the whole record.
void PrintTo(const HalfDayTexts& texts, std::ostream* out) {
  *out << "{" << texts.condition << " " << texts.temperature << " " << texts.wind << " "
       << texts.windDirection << " " << texts.windForce << " " << texts.humidity << "}";
}
void PrintTo(const ComingDay& day, std::ostream* out) {
  *out << day.heading << " ";
  PrintTo(day.day, out);
  PrintTo(day.night, out);
}

namespace test {
namespace {

// One half-day of the hand-made week: every hour alike except the one that holds the half-day's
// extreme temperature (14:00 by day, 04:00 by night), so a mapping that takes any other hour
// shows it.
struct HalfDayPlan {
  int code;
  double waterPerHour;
  double extreme;  // the daytime's high or the night's low
  double usual;
  double humidity;
  double windSpeed;
  double windDegrees;
};

constexpr int kSeriesDays = 7;  // 2026-12-13 .. 2026-12-19
// Index 0 is the night before the 13th, then day and night of the 13th, the 14th, ...
constexpr HalfDayPlan kPlans[] = {
    {1, 0.0, 6.0, 7.0, 80, 2.0, 0},      // the small hours of the 13th
    {2, 0.0, 12.4, 10.0, 65, 4.0, 45},   // 13 daytime: 多云 12 东北风3级
    {61, 0.3, 4.6, 6.0, 82, 2.0, 0},     // 13 night: 3.6 mm 小雨, 5, 北风 微风
    {63, 1.0, 9.0, 8.0, 90, 6.0, 0},     // 14 daytime: 12 mm 中雨
    {3, 0.0, 3.5, 5.0, 75, 4.5, 20},     // 14 night: 3.5 rounds away from zero to 4
    {71, 0.2, 2.0, 1.0, 85, 5.0, 315},   // 15 daytime: 2.4 mm of snow water 中雪
    {85, 0.1, -0.4, 0.5, 80, 3.0, 315},  // 15 night: 阵雪, -0.4 is "0"
    {0, 0.0, 5.5, 3.0, 50, 1.0, 90},     // 16 daytime: a light wind has no direction
    {1, 0.0, -3.5, -1.0, 60, 1.0, 90},   // 16 night: -3.5 rounds away from zero to -4
    {2, 0.0, 7.0, 5.0, 55, 4.0, 180},    // 17 daytime
    {3, 0.0, -1.0, 1.0, 60, 4.0, 180},   // 17 night
    {1, 0.0, 8.0, 6.0, 50, 2.0, 0},      // 18 ...
    {1, 0.0, 0.0, 2.0, 50, 2.0, 0},     {1, 0.0, 8.0, 6.0, 50, 2.0, 0},
    {1, 0.0, 0.0, 2.0, 50, 2.0, 0},
};

std::string Date(int dayOffset) {
  return "2026-12-" + std::to_string(13 + dayOffset);
}

std::string HourTime(int dayOffset, int hour) {
  return Date(dayOffset) + (hour < 10 ? "T0" : "T") + std::to_string(hour) + ":00";
}

HourValues PlannedHour(int dayOffset, int hour) {
  const bool daytime = hour >= 8 && hour < 20;
  const int plan = daytime ? 1 + 2 * dayOffset : (hour >= 20 ? 2 + 2 * dayOffset : 2 * dayOffset);
  const HalfDayPlan& p = kPlans[plan];
  const bool extremeHour = hour == (daytime ? 14 : 4);
  HourValues values;
  values.weatherCode = p.code;
  values.temperature = extremeHour ? p.extreme : p.usual;
  values.apparentTemperature = *values.temperature - 1.0;
  values.humidity = p.humidity;
  values.precipitation = p.waterPerHour;
  values.windSpeed = p.windSpeed;
  values.windDirection = p.windDegrees;
  values.uvIndex = daytime && dayOffset == 0 && hour == 12 ? 4.6 : 0.0;
  return values;
}

// When the hand-made week was fetched, and the page is first cut from it.
constexpr CivilTime kFetched{{2026, 12, 13}, 7, 30};

// The week as the service would send it at 07:30 on Sunday 13 December. The daily extremes
// differ from the hours' on purpose: the half-days must take theirs from the hours.
ForecastSeries HandMadeSeries() {
  ForecastSeries series;
  series.current.time = "2026-12-13T07:30";
  series.current.weatherCode = 2;
  series.current.temperature = 8.4;
  series.current.apparentTemperature = 9.6;
  series.current.humidity = 64.5;
  series.current.windSpeed = 3.0;
  series.current.windDirection = 40;
  for (int day = 0; day < kSeriesDays; ++day) {
    for (int hour = 0; hour < 24; ++hour) {
      series.hourTimes.push_back(HourTime(day, hour));
      series.hours.push_back(PlannedHour(day, hour));
    }
  }
  for (int day = 0; day < kSeriesDays - 1; ++day) {
    DayValues values;
    values.date = Date(day);
    values.sunrise = Date(day) + "T07:1" + std::to_string(day);
    values.sunset = Date(day) + "T17:26";
    values.weatherCode = kPlans[1 + 2 * day].code;
    values.temperatureMax = 13.9 - day;
    values.temperatureMin = 5.1 - day;
    values.uvIndexMax = 3.2;
    values.daylightDuration = 36960;
    series.days.push_back(values);
  }
  return series;
}

PlaceWeather HandMadePage() {
  PlaceWeather page;
  page.updated = "12月13日07:30";
  page.today = {"多云", "12", "东北风3级", "东北风", "3级", "湿度:65%"};
  page.tonight = {"小雨", "5", "微风", "北风", "微风", "湿度:82%"};
  page.felt = "10";
  page.humidityNow = "湿度:65%";  // 64.5 rounds up
  page.sunrise = "07:10";
  page.sunset = "17:26";
  page.dayLength = "10小时16分";
  // Mean of 12.4 and 4.6 is 8.5: 较冷. UV 3.2: 弱. Rain tonight: 不宜. A 7.8 °C swing and a
  // mean below 10 °C at 73.5% humidity: two points, 易发.
  page.livingIndex = {"较冷", "弱", "不宜", "易发"};
  page.days = {
      {"14日周一",
       {"中雨", "9", "北风4级", "北风", "4级", "湿度:90%"},
       {"阴", "4", "北风3级", "北风", "3级", "湿度:75%"}},
      {"15日周二",
       {"中雪", "2", "西北风3级", "西北风", "3级", "湿度:85%"},
       {"阵雪", "0", "微风", "西北风", "微风", "湿度:80%"}},
      {"16日周三",
       {"晴", "6", "微风", "无持续风向", "微风", "湿度:50%"},
       {"晴", "-4", "微风", "无持续风向", "微风", "湿度:60%"}},
      {"17日周四",
       {"多云", "7", "南风3级", "南风", "3级", "湿度:55%"},
       {"阴", "-1", "南风3级", "南风", "3级", "湿度:60%"}},
  };
  return page;
}

void ExpectPage(const std::optional<PlaceWeather>& actual, const PlaceWeather& expected) {
  ASSERT_TRUE(actual.has_value());
  EXPECT_EQ(actual->updated, expected.updated);
  EXPECT_EQ(actual->today, expected.today);
  EXPECT_EQ(actual->tonight, expected.tonight);
  EXPECT_EQ(actual->felt, expected.felt);
  EXPECT_EQ(actual->humidityNow, expected.humidityNow);
  EXPECT_EQ(actual->sunrise, expected.sunrise);
  EXPECT_EQ(actual->sunset, expected.sunset);
  EXPECT_EQ(actual->dayLength, expected.dayLength);
  EXPECT_EQ(actual->livingIndex, expected.livingIndex);
  EXPECT_EQ(actual->days, expected.days);
}

TEST(MapPlaceWeather, HandMadeWeek) {
  ExpectPage(MapPlaceWeather(HandMadeSeries(), kFetched), HandMadePage());
}

// The service with past_days, a reordered answer, repeated hours carrying other values, and
// unreadable times: the hours are found by their times, so the page does not change.
TEST(MapPlaceWeather, MessySeriesGivesTheSamePage) {
  const ForecastSeries tidy = HandMadeSeries();
  ForecastSeries messy;
  messy.current = tidy.current;
  DayValues yesterday;
  yesterday.date = "2026-12-12";
  yesterday.temperatureMax = 30;
  yesterday.temperatureMin = -30;
  messy.days.push_back(yesterday);
  messy.days.insert(messy.days.end(), tidy.days.rbegin(), tidy.days.rend());
  for (int hour = 0; hour < 24; ++hour) {
    messy.hourTimes.push_back("2026-12-12T" + std::string(hour < 10 ? "0" : "") +
                              std::to_string(hour) + ":00");
    HourValues storm;
    storm.weatherCode = 95;
    storm.temperature = 30;
    storm.windSpeed = 30;
    messy.hours.push_back(storm);
  }
  for (std::size_t i = 0; i < tidy.hours.size(); ++i) {
    const std::size_t from = (i * 37) % tidy.hours.size();  // 37 is prime to 168: a permutation
    messy.hourTimes.push_back(tidy.hourTimes[from]);
    messy.hours.push_back(tidy.hours[from]);
  }
  for (const char* time : {"2026-12-13T14:00", "2026-12-14T04:00", "2026-12-13T14", "x", ""}) {
    messy.hourTimes.push_back(time);
    HourValues repeated;
    repeated.weatherCode = 99;
    repeated.temperature = -40;
    repeated.humidity = 1;
    messy.hours.push_back(repeated);
  }
  ExpectPage(MapPlaceWeather(messy, kFetched), HandMadePage());
}

TEST(MapPlaceWeather, LateInTheEveningTodayIsStillTheWholeDay) {
  ForecastSeries series = HandMadeSeries();
  series.current.time = "2026-12-13T22:15";
  PlaceWeather expected = HandMadePage();
  expected.updated = "12月13日22:15";
  ExpectPage(MapPlaceWeather(series, {{2026, 12, 13}, 22, 15}), expected);
}

// Data kept while the service was down is cut at the real today: two days on, today's half-days
// are the 15th's and the headings start on the 16th, while the time of the data stays its own.
TEST(MapPlaceWeather, OldDataShowsTheRealTodayAndTheDaysAfterIt) {
  const PlaceWeather fetched = HandMadePage();
  const std::optional<PlaceWeather> page =
      MapPlaceWeather(HandMadeSeries(), {{2026, 12, 15}, 10, 5});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->updated, "12月13日07:30");
  EXPECT_EQ(page->today, fetched.days[1].day);  // the 15th: 中雪 2
  EXPECT_EQ(page->tonight, fetched.days[1].night);
  EXPECT_EQ(page->felt, "0");  // the 15th at 10:00: 1 - 1, not the 13th's current 9.6
  EXPECT_EQ(page->humidityNow, "湿度:85%");
  EXPECT_EQ(page->sunrise, "07:12");
  std::vector<std::string> headings;
  for (const ComingDay& day : page->days)
    headings.push_back(day.heading);
  EXPECT_EQ(headings, (std::vector<std::string>{"16日周三", "17日周四", "18日周五", "19日周六"}));
  EXPECT_EQ(page->days[0], fetched.days[2]);
  // Snow today and a mean of 0.8 °C: the indices are the 15th's too.
  EXPECT_EQ(page->livingIndex, (std::array<std::string, 4>{"冷", "弱", "不宜", "易发"}));
}

TEST(MapPlaceWeather, DataThatEndsBeforeTodayGivesNoPage) {
  const ForecastSeries series = HandMadeSeries();  // hours to the 19th, days to the 18th
  EXPECT_TRUE(MapPlaceWeather(series, {{2026, 12, 19}, 23, 59}));
  // The small hours of the 20th are in the 19th's night, which is not today's.
  EXPECT_FALSE(MapPlaceWeather(series, {{2026, 12, 20}, 0, 30}));
  EXPECT_FALSE(MapPlaceWeather(series, {{2027, 3, 1}, 12, 0}));
}

// The current block tells the felt temperature and humidity only while it is within an hour of
// now; otherwise the hour that holds now does.
TEST(MapPlaceWeather, NowValuesAreTheCurrentBlocksOnlyWithinAnHour) {
  const struct {
    const char* rule;
    CivilTime now;
    const char* felt;
    const char* humidity;
  } rows[] = {
      {"the current block's own moment", kFetched, "10", "湿度:65%"},
      {"an hour after it", {{2026, 12, 13}, 8, 30}, "10", "湿度:65%"},
      {"an hour before it", {{2026, 12, 13}, 6, 30}, "10", "湿度:65%"},
      {"more than an hour after it: 20:00 of the 13th", {{2026, 12, 13}, 20, 31}, "5", "湿度:82%"},
      {"more than an hour before it: 06:00 of the 13th", {{2026, 12, 13}, 6, 29}, "6", "湿度:80%"},
      {"a day after it: the small hours of the 14th", {{2026, 12, 14}, 7, 30}, "5", "湿度:82%"},
  };
  for (const auto& row : rows) {
    const std::optional<PlaceWeather> page = MapPlaceWeather(HandMadeSeries(), row.now);
    ASSERT_TRUE(page) << row.rule;
    EXPECT_EQ(page->felt, row.felt) << row.rule;
    EXPECT_EQ(page->humidityNow, row.humidity) << row.rule;
  }
}

// A dry week in which one hour brings rain: a short burst names its half-day, and the car-washing
// index (today's rain or snow says 不宜) follows the name.
TEST(MapPlaceWeather, AShortBurstNamesItsHalfDayAndTheIndicesFollow) {
  const struct {
    const char* rule;
    const char* hourTime;
    int code;
    double water;
    const char* today;
    const char* tonight;
    const char* carWash;
  } rows[] = {
      {"no burst", "", 0, 0.0, "晴", "晴", "适宜"},
      {"8 mm in one hour of the afternoon", "2026-12-13T15:00", 63, 8.0, "阵雨", "晴", "不宜"},
      {"a 6 mm thunderstorm at 03:00", "2026-12-14T03:00", 95, 6.0, "晴", "雷阵雨", "不宜"},
      {"snow showers in the evening", "2026-12-13T21:00", 85, 1.5, "晴", "阵雪", "不宜"},
      {"a trace in one hour passes", "2026-12-13T15:00", 61, 0.4, "晴", "晴", "适宜"},
  };
  for (const auto& row : rows) {
    ForecastSeries series = HandMadeSeries();
    for (std::size_t i = 0; i < series.hours.size(); ++i) {
      HourValues& hour = series.hours[i];
      const bool burst = series.hourTimes[i] == row.hourTime;
      hour.weatherCode = burst ? row.code : 0;
      hour.precipitation = burst ? row.water : 0.0;
    }
    const std::optional<PlaceWeather> page = MapPlaceWeather(series, kFetched);
    ASSERT_TRUE(page) << row.rule;
    EXPECT_EQ(page->today.condition, row.today) << row.rule;
    EXPECT_EQ(page->tonight.condition, row.tonight) << row.rule;
    EXPECT_EQ(page->livingIndex[2], row.carWash) << row.rule;
  }
}

// Each row breaks the hand-made week one way and checks what is left.
struct BrokenRow {
  const char* rule;
  std::function<void(ForecastSeries&)> breakIt;
  std::function<void(const std::optional<PlaceWeather>&)> check;
};

void ForEachHourNumber(ForecastSeries& series,
                       const std::function<void(std::optional<double>&)>& f) {
  for (HourValues& hour : series.hours) {
    for (std::optional<double> HourValues::*field :
         {&HourValues::temperature, &HourValues::apparentTemperature, &HourValues::humidity,
          &HourValues::precipitation, &HourValues::rain, &HourValues::showers,
          &HourValues::snowfall, &HourValues::cloudCover, &HourValues::windSpeed,
          &HourValues::windDirection, &HourValues::uvIndex, &HourValues::visibility,
          &HourValues::precipitationProbability})
      f(hour.*field);
  }
}

void ForEachNumber(ForecastSeries& series, const std::function<void(std::optional<double>&)>& f) {
  ForEachHourNumber(series, f);
  for (DayValues& day : series.days) {
    for (std::optional<double> DayValues::*field :
         {&DayValues::temperatureMax, &DayValues::temperatureMin, &DayValues::uvIndexMax,
          &DayValues::precipitationSum, &DayValues::snowfallSum,
          &DayValues::precipitationProbabilityMax, &DayValues::daylightDuration})
      f(day.*field);
  }
  for (std::optional<double> CurrentValues::*field :
       {&CurrentValues::temperature, &CurrentValues::apparentTemperature, &CurrentValues::humidity,
        &CurrentValues::windSpeed, &CurrentValues::windDirection})
    f(series.current.*field);
}

// Keeps the hours of the first `count` days only.
void KeepHourDays(ForecastSeries& series, int count) {
  series.hourTimes.resize(static_cast<std::size_t>(24 * count));
  series.hours.resize(static_cast<std::size_t>(24 * count));
}

std::vector<std::string> AllTexts(const PlaceWeather& page) {
  std::vector<std::string> texts = {page.updated, page.felt,   page.humidityNow,
                                    page.sunrise, page.sunset, page.dayLength};
  texts.insert(texts.end(), page.livingIndex.begin(), page.livingIndex.end());
  std::vector<HalfDayTexts> halves = {page.today, page.tonight};
  for (const ComingDay& day : page.days) {
    texts.push_back(day.heading);
    halves.push_back(day.day);
    halves.push_back(day.night);
  }
  for (const HalfDayTexts& half : halves) {
    texts.insert(texts.end(), {half.condition, half.temperature, half.wind, half.windDirection,
                               half.windForce, half.humidity});
  }
  return texts;
}

// No text of a hostile series may be a number's garbage: nothing long, no nan, no inf.
void ExpectSaneTexts(const std::optional<PlaceWeather>& page) {
  if (!page)
    return;
  for (const std::string& text : AllTexts(*page)) {
    EXPECT_LE(text.size(), 20u) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  }
}

TEST(MapPlaceWeather, BrokenSeriesGiveFewerTextsNeverNonsense) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const PlaceWeather whole = HandMadePage();
  const BrokenRow rows[] = {
      {"an empty series has no today", [](ForecastSeries& s) { s = {}; },
       [](const auto& page) { EXPECT_FALSE(page); }},
      {"hours without times say nothing about today",
       [](ForecastSeries& s) {
         for (std::string& time : s.hourTimes)
           time.clear();
         s.days.clear();
       },
       [](const auto& page) { EXPECT_FALSE(page); }},
      {"nulls everywhere say nothing about today",
       [](ForecastSeries& s) {
         ForEachNumber(s, [](std::optional<double>& value) { value.reset(); });
         for (HourValues& hour : s.hours)
           hour.weatherCode.reset();
         for (DayValues& day : s.days) {
           day.weatherCode.reset();
           day.sunrise.reset();
           day.sunset.reset();
         }
       },
       [](const auto& page) { EXPECT_FALSE(page); }},
      {"without the current time the page stands, and now's values come from the hours",
       [](ForecastSeries& s) { s.current.time.clear(); },
       [&](const auto& page) {
         ASSERT_TRUE(page);
         EXPECT_EQ(page->updated, "");
         EXPECT_EQ(page->today, whole.today);
         EXPECT_EQ(page->felt, "6");  // 07:00 of the small hours: 7 - 1
         EXPECT_EQ(page->days, whole.days);
       }},
      {"without the current block now comes from the hour that holds it",
       [](ForecastSeries& s) {
         s.current.apparentTemperature.reset();
         s.current.humidity = 250.0;
       },
       [](const auto& page) {
         ASSERT_TRUE(page);
         EXPECT_EQ(page->felt, "6");  // 07:00 of the small hours: 7 - 1
         EXPECT_EQ(page->humidityNow, "湿度:80%");
       }},
      {"hours without temperatures take the daily extremes, a night the next morning's low",
       [](ForecastSeries& s) {
         for (HourValues& hour : s.hours)
           hour.temperature.reset();
       },
       [](const auto& page) {
         ASSERT_TRUE(page);
         EXPECT_EQ(page->today.temperature, "14");   // 13.9 on the 13th
         EXPECT_EQ(page->tonight.temperature, "4");  // 4.1 on the 14th, not 5.1 on the 13th
         EXPECT_EQ(page->today.condition, "多云");
         EXPECT_EQ(page->livingIndex[0], "较冷");  // mean of 13.9 and 4.1
       }},
      {"daily values only: temperatures and the sun, no conditions",
       [](ForecastSeries& s) {
         s.hourTimes.clear();
         s.hours.clear();
       },
       [](const auto& page) {
         ASSERT_TRUE(page);
         EXPECT_EQ(page->today.condition, "");
         EXPECT_EQ(page->today.wind, "");
         EXPECT_EQ(page->today.humidity, "");
         EXPECT_EQ(page->today.temperature, "14");
         EXPECT_EQ(page->sunrise, "07:10");
         EXPECT_EQ(page->livingIndex[1], "弱");
         EXPECT_EQ(page->livingIndex[2], "较不宜");  // the 13th's daily code is 2, the 14th's 63
         ASSERT_EQ(page->days.size(), 4u);
         EXPECT_EQ(page->days[0].day.temperature, "13");
         EXPECT_EQ(page->days[0].day.condition, "");
       }},
      {"a series of two days has one coming day",
       [](ForecastSeries& s) {
         KeepHourDays(s, 2);
         s.days.resize(2);
       },
       [&](const auto& page) {
         ASSERT_TRUE(page);
         EXPECT_EQ(page->today, whole.today);
         ASSERT_EQ(page->days.size(), 1u);
         EXPECT_EQ(page->days[0].night.condition, "阴");  // 20:00 to 23:00 are there
       }},
      {"a gap ends the coming days",
       [](ForecastSeries& s) {
         s.days.clear();
         for (std::size_t i = 3 * 24 + 8; i < 4 * 24 + 8; ++i)  // the 16th's two half-days
           s.hourTimes[i] = "gone";
       },
       [](const auto& page) {
         ASSERT_TRUE(page);
         EXPECT_EQ(page->days.size(), 2u);
         EXPECT_EQ(page->sunrise, "");
         EXPECT_EQ(page->dayLength, "");
         EXPECT_EQ(page->livingIndex[1], "中等");  // 4.6 at noon from the hours
       }},
      {"the day length falls back to the daylight duration",
       [](ForecastSeries& s) {
         s.days[0].sunset.reset();
         s.days[0].daylightDuration = 34000.0;  // 566.7 minutes
       },
       [](const auto& page) {
         ASSERT_TRUE(page);
         EXPECT_EQ(page->dayLength, "9小时27分");
         EXPECT_EQ(page->sunset, "");
       }},
      {"more times than hours",
       [](ForecastSeries& s) { s.hourTimes.resize(s.hourTimes.size() + 100, "2026-12-20T00:00"); },
       [&](const auto& page) {
         ASSERT_TRUE(page);
         EXPECT_EQ(page->days, whole.days);
       }},
      {"more hours than times", [](ForecastSeries& s) { s.hourTimes.resize(6); },
       [&](const auto& page) {
         ASSERT_TRUE(page);
         EXPECT_EQ(page->today.condition, "");  // times only up to 05:00
         EXPECT_EQ(page->today.temperature, "14");
       }},
      {"not a number anywhere",
       [&](ForecastSeries& s) {
         ForEachNumber(s, [&](std::optional<double>& value) { value = nan; });
       },
       [](const auto& page) {
         ExpectSaneTexts(page);
         ASSERT_TRUE(page);  // the codes still name the half-days
         EXPECT_EQ(page->today.condition, "多云");
         EXPECT_EQ(page->today.temperature, "");
         EXPECT_EQ(page->livingIndex[0], "");
       }},
      {"huge and negative numbers everywhere",
       [](ForecastSeries& s) {
         bool sign = false;
         ForEachNumber(s, [&](std::optional<double>& value) {
           value = (sign = !sign) ? 1e308 : -std::numeric_limits<double>::infinity();
         });
         for (HourValues& hour : s.hours)
           hour.weatherCode = INT_MIN;
       },
       [](const auto& page) { ExpectSaneTexts(page); }},
      {"wrong codes, dates and times everywhere",
       [](ForecastSeries& s) {
         s.current.time = "2026-12-13T07:30garbage";
         for (DayValues& day : s.days) {
           day.date = "2026-12-1";
           day.sunrise = "T07:10";
         }
         for (HourValues& hour : s.hours)
           hour.weatherCode = INT_MAX;
       },
       [](const auto& page) {
         ASSERT_TRUE(page);  // the hours' temperatures are still today's
         EXPECT_EQ(page->updated, "");
         EXPECT_EQ(page->today.condition, "");
         EXPECT_EQ(page->today.temperature, "12");
         EXPECT_EQ(page->sunrise, "");
         EXPECT_EQ(page->felt, "6");
       }},
      {"times and dates from another year say nothing about today",
       [](ForecastSeries& s) {
         for (std::string& time : s.hourTimes)
           time.replace(0, 4, "2025");
         for (DayValues& day : s.days)
           day.date.replace(0, 4, "2025");
       },
       [](const auto& page) { EXPECT_FALSE(page); }},
  };
  for (const BrokenRow& row : rows) {
    SCOPED_TRACE(row.rule);
    ForecastSeries series = HandMadeSeries();
    row.breakIt(series);
    const std::optional<PlaceWeather> page = MapPlaceWeather(series, kFetched);
    row.check(page);
    ExpectSaneTexts(page);
  }
}

}  // namespace
}  // namespace test
}  // namespace qc::portal::mapping
