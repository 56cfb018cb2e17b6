// Naming a half-day: each rule of the forecaster's summary is a named row over a few hours.
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "hour_rows.h"
#include "portal/mapping/half_day_condition.h"

namespace qc::portal::mapping::test {
namespace {

// An hour with only a weather code set, and every other value left empty.
HourValues Code(int code) {
  HourValues hour;
  hour.weatherCode = code;
  return hour;
}
// An hour of `code` that measured `millimetres` of water.
HourValues Wet(int code, double millimetres) {
  HourValues hour = Code(code);
  hour.precipitation = millimetres;
  return hour;
}
// An hour of `code` with the parts of its water: total mm, rain mm, snowfall cm.
HourValues Parts(int code, std::optional<double> precipitation, std::optional<double> rain,
                 std::optional<double> snowfall) {
  HourValues hour = Code(code);
  hour.precipitation = precipitation;
  hour.rain = rain;
  hour.snowfall = snowfall;
  return hour;
}
// An hour that measured water but has no weather code. Hours made only of these give no condition.
HourValues Uncoded(double millimetres) {
  HourValues hour;
  hour.precipitation = millimetres;
  return hour;
}

// One table row: the rule's name, the hours of the half-day, and the word HalfDayCondition must
// return, which is empty for no condition.
struct ConditionRow {
  const char* rule;
  std::vector<HourValues> hours;
  std::string expected;
};

// The rows fix an order: hail beats thunder, thunder beats freezing rain, freezing rain beats
// rain, and rain beats fog. A single wet or foggy hour does not name the half-day unless it holds
// a burst of at least 1 mm, or a thunderstorm with any water. Otherwise the most common sky cover
// wins, and a tie goes to the cloudier.
TEST(HalfDayCondition, NamesTheHalfDayAsAForecasterWould) {
  // NaN is one of the impossible amounts in the last row. With infinity, a negative amount and
  // 1e308, it must leave the grade to the single 2 mm hour.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Rain is graded on the half-day's total. Two hours of 2.45 mm make 4.9 mm, which is 小雨, while
  // two of 2.475 mm make 4.95 mm, which rounds to a tenth as 5.0 and is 中雨. Snow is graded the
  // same way with lower steps: two hours of 0.5 mm make 1.0 mm, which is 中雪. Where only
  // centimetres of snowfall are given they are converted, and 2 × 1.05 cm reaches 大雪.
  const ConditionRow rows[] = {
      {"lasting rain names the half-day", Join({Repeat(10, Code(2)), Repeat(2, Wet(61, 0.5))}),
       "小雨"},
      {"one light wet hour does not", Join({Repeat(11, Code(1)), {Wet(63, 0.9)}}), "晴"},
      {"one foggy hour does not", Join({Repeat(11, Code(2)), {Code(45)}}), "多云"},
      {"lasting fog names a dry half-day", Join({Repeat(10, Code(1)), Repeat(2, Code(48))}), "雾"},
      {"rain beats fog", Join({Repeat(4, Code(45)), Repeat(2, Wet(61, 0.2))}), "小雨"},
      {"thunder beats rain", Join({Repeat(6, Wet(65, 8.0)), Repeat(2, Wet(95, 4.0))}), "雷阵雨"},
      {"hail beats thunder", Join({Repeat(4, Code(95)), Repeat(2, Code(96))}), "冰雹"},
      {"one hail hour in a storm is thunder", {Code(95), Code(99)}, "雷阵雨"},
      {"thunder beats freezing rain", Join({Repeat(3, Code(67)), Repeat(2, Code(95))}), "雷阵雨"},
      {"freezing rain beats rain", Join({Repeat(4, Wet(61, 1.0)), Repeat(2, Code(66))}), "冻雨"},
      {"freezing drizzle is freezing rain", Repeat(3, Code(56)), "冻雨"},
      {"drizzle is graded as rain", Repeat(4, Wet(53, 0.2)), "小雨"},
      {"coded rain that measured nothing is 小雨", Repeat(3, Wet(61, 0.0)), "小雨"},
      {"12h amount grades: 4.9 mm is 小雨", Repeat(2, Wet(63, 2.45)), "小雨"},
      {"12h amount grades: 5.0 mm is 中雨", Repeat(2, Wet(63, 2.5)), "中雨"},
      {"12h amount grades: 4.95 mm reads as 5.0", Repeat(2, Wet(63, 2.475)), "中雨"},
      {"12h amount grades: 14.9 mm is 中雨", Repeat(2, Wet(63, 7.45)), "中雨"},
      {"12h amount grades: 15.0 mm is 大雨", Repeat(2, Wet(65, 7.5)), "大雨"},
      {"12h amount grades: 29.9 mm is 大雨", Repeat(2, Wet(65, 14.95)), "大雨"},
      {"12h amount grades: 30.0 mm is 暴雨", Repeat(2, Wet(65, 15.0)), "暴雨"},
      {"12h amount grades: dry hours' water counts too",
       Join({Repeat(2, Wet(61, 2.0)), {Wet(3, 1.0)}}), "中雨"},
      {"12h snow grades: 0.9 mm is 小雪", Repeat(3, Wet(73, 0.3)), "小雪"},
      {"12h snow grades: 1.0 mm is 中雪", Repeat(2, Wet(73, 0.5)), "中雪"},
      {"12h snow grades: 2.9 mm is 中雪", Repeat(2, Wet(73, 1.45)), "中雪"},
      {"12h snow grades: 3.0 mm is 大雪", Repeat(2, Wet(75, 1.5)), "大雪"},
      {"12h snow grades: 6.0 mm is 暴雪", Repeat(2, Wet(75, 3.0)), "暴雪"},
      {"snow grades use the millimetres where the service gives them",
       Repeat(2, Parts(73, 0.2, std::nullopt, 5.0)), "小雪"},
      {"snow grades convert centimetres of snow without millimetres",
       Repeat(2, Parts(73, std::nullopt, std::nullopt, 1.05)), "大雪"},
      {"snow grains are snow", Repeat(2, Wet(77, 0.1)), "小雪"},
      {"showers only: 阵雨", Join({Repeat(3, Wet(81, 20.0)), {Code(95)}}), "阵雨"},
      {"showers only: 阵雪", Repeat(2, Code(85)), "阵雪"},
      {"showers with steady rain are graded", Join({Repeat(2, Wet(80, 3.0)), {Wet(61, 0.0)}}),
       "中雨"},
      {"rain and snow mixed: both codes", Join({Repeat(3, Wet(61, 1.0)), {Wet(71, 0.5)}}),
       "雨夹雪"},
      {"rain and snow mixed: both measured in one snowy hour",
       Repeat(2, Parts(71, std::nullopt, 0.3, 0.4)), "雨夹雪"},
      {"rain and snow mixed: rain and snow showers", {Code(80), Code(86)}, "雨夹雪"},
      {"a burst of 1 mm names the half-day however short: 8 mm in one hour is 阵雨",
       Join({Repeat(11, Code(1)), {Wet(63, 8.0)}}), "阵雨"},
      {"a burst of 1 mm: exactly 1.0 mm", Join({Repeat(11, Code(2)), {Wet(80, 1.0)}}), "阵雨"},
      {"a burst of 1 mm: 0.95 mm reads as 1.0", Join({Repeat(11, Code(2)), {Wet(61, 0.95)}}),
       "阵雨"},
      {"a burst of 1 mm: water spread over dry-coded hours counts",
       Join({Repeat(10, Wet(3, 0.1)), {Wet(61, 0.5)}}), "阵雨"},
      {"a burst of 1 mm: of snow is 阵雪", Join({Repeat(11, Code(3)), {Wet(73, 1.5)}}), "阵雪"},
      {"a burst of 1 mm: measured as snow under dry codes is 阵雪",
       Join({Repeat(11, Code(3)), {Parts(3, std::nullopt, std::nullopt, 1.4)}}), "阵雪"},
      {"a burst of 1 mm: of rain and snow is 雨夹雪",
       Join({Repeat(11, Code(3)), {Parts(71, 1.5, 0.8, 0.5)}}), "雨夹雪"},
      {"a burst of 1 mm: of freezing rain keeps its hazard",
       Join({Repeat(11, Code(3)), {Wet(67, 1.2)}}), "冻雨"},
      {"a burst of 1 mm: below it fog still names the half-day",
       Join({Repeat(3, Code(45)), {Wet(61, 0.5)}}), "雾"},
      {"a thunderstorm that rained names the half-day within one hour",
       Join({Repeat(11, Code(0)), {Wet(95, 6.0)}}), "雷阵雨"},
      {"a thunderstorm that rained: 0.1 mm is enough", Join({Repeat(11, Code(0)), {Wet(95, 0.1)}}),
       "雷阵雨"},
      {"a thunderstorm that rained: hail within one hour is thunder",
       Join({Repeat(11, Code(0)), {Wet(96, 2.0)}}), "雷阵雨"},
      {"a thunderstorm that rained: it beats lasting rain",
       Join({Repeat(6, Wet(61, 1.0)), {Wet(95, 0.3)}}), "雷阵雨"},
      {"a dry thunder hour does not", Join({Repeat(11, Code(0)), {Wet(95, 0.0)}}), "晴"},
      {"a dry thunder hour beside rain is a wet hour, not thunder",
       Join({Repeat(10, Code(0)), {Wet(95, 0.0)}, {Wet(61, 0.5)}}), "小雨"},
      {"majority sky cover: 晴", Join({Repeat(5, Code(0)), Repeat(4, Code(2)), Repeat(3, Code(3))}),
       "晴"},
      {"majority sky cover: mainly clear is 晴", Join({Repeat(7, Code(1)), Repeat(5, Code(2))}),
       "晴"},
      {"majority sky cover: 多云",
       Join({Repeat(3, Code(0)), Repeat(6, Code(2)), Repeat(3, Code(3))}), "多云"},
      {"majority sky cover: 阴", Join({Repeat(2, Code(1)), Repeat(10, Code(3))}), "阴"},
      {"majority sky cover: a tie goes to the cloudier",
       Join({Repeat(6, Code(0)), Repeat(6, Code(3))}), "阴"},
      {"majority sky cover: a passing shower's hour counts as covered",
       Join({Repeat(2, Code(0)), {Code(3)}, {Code(80)}}), "阴"},
      {"unknown codes ignored", Join({Repeat(6, Code(4)), Repeat(5, Code(100)), {Code(2)}}),
       "多云"},
      {"unknown codes ignored: negative and huge codes", {Code(-61), Code(1 << 30), Code(3)}, "阴"},
      {"unknown codes ignored: no known hour is no condition", Repeat(4, Code(42)), ""},
      {"hours without codes give no condition", Repeat(4, Uncoded(9.0)), ""},
      {"no hours give no condition", {}, ""},
      {"impossible amounts are ignored",
       {Wet(63, nan), Wet(63, std::numeric_limits<double>::infinity()), Wet(63, -40.0),
        Wet(63, 1e308), Wet(63, 2.0)},
       "小雨"},
  };
  // HalfDayCondition reads the hours through pointers into row.hours, which stays alive for the
  // whole call.
  for (const ConditionRow& row : rows) {
    const std::vector<const HourValues*> hours = Pointers(row.hours);
    EXPECT_EQ(HalfDayCondition(hours), row.expected) << row.rule;
  }
}

// The listed vocabulary is what a client must draw: every word the rules give is in it, found by
// running every code alone, lasting, and beside others, at amounts from none to far past the
// grades.
TEST(HalfDayCondition, TheListedWordsAreEveryWordItGives) {
  // The test checks both directions: the listed words hold no duplicates, every non-empty word
  // given is listed, and every listed word is given at least once.
  const std::span<const std::string_view> listed = HalfDayConditionWords();
  const std::set<std::string_view> unique(listed.begin(), listed.end());
  EXPECT_EQ(unique.size(), listed.size());
  std::set<std::string> given;
  // Codes run from -1 to 99, so a negative code and codes with no rule are included. 101 codes ×
  // 12 background codes × 3 counts × 6 amounts × 2 snow forms make 43632 half-days.
  for (int code = -1; code < 100; ++code) {
    for (int other : {0, 2, 3, 45, 56, 61, 67, 71, 80, 85, 95, 99}) {
      for (int count : {1, 2, 12}) {
        for (double water : {0.0, 0.5, 1.0, 3.0, 10.0, 40.0}) {
          // With snow measured, the hour has no rain and 0.7 of the water as snowfall. Otherwise
          // rain equals the total and snowfall is empty. This reaches both the millimetre and the
          // centimetre paths.
          for (bool snowMeasured : {false, true}) {
            std::vector<HourValues> hours = Repeat(12, Code(other));
            // The first 1, 2 or all 12 hours take the tested code, and the rest keep the
            // background code.
            for (int h = 0; h < count; ++h) {
              hours[static_cast<std::size_t>(h)] =
                  Parts(code, water, snowMeasured ? std::nullopt : std::optional(water),
                        snowMeasured ? std::optional(water * 0.7) : std::nullopt);
            }
            given.insert(HalfDayCondition(Pointers(hours)));
          }
        }
      }
    }
  }
  // The empty result means no condition, so it is not a word that must be listed.
  given.erase("");
  for (const std::string& word : given)
    EXPECT_TRUE(unique.contains(word)) << word;
  for (std::string_view word : listed)
    EXPECT_TRUE(given.contains(std::string(word))) << "never given: " << word;
}

// IsWetCondition holds for the rain, snow, freezing-rain and hail words, and fails for sky cover,
// fog and the empty result.
TEST(HalfDayCondition, WetWordsAreRainSnowAndHailButNotSkyOrFog) {
  for (const char* wet :
       {"小雨", "暴雨", "阵雨", "雷阵雨", "雨夹雪", "阵雪", "暴雪", "冻雨", "冰雹"})
    EXPECT_TRUE(IsWetCondition(wet)) << wet;
  for (const char* dry : {"晴", "多云", "阴", "雾", ""})
    EXPECT_FALSE(IsWetCondition(dry)) << dry;
}

}  // namespace
}  // namespace qc::portal::mapping::test
