// A half-day's winds in the forecasts' words: direction by the vector mean and its spread, force
// by the mean and the quartiles, and today's one-line form.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "hour_rows.h"
#include "portal/mapping/half_day_wind.h"

namespace qc::portal::mapping::test {
namespace {

// Either value may be empty, so rows can give speeds without directions and directions without
// speeds.
HourValues Wind(std::optional<double> speed, std::optional<double> degrees) {
  HourValues hour;
  hour.windSpeed = speed;
  hour.windDirection = degrees;
  return hour;
}

// Every hour shares one direction, so only the force varies.
std::vector<HourValues> Speeds(std::initializer_list<double> speeds, double degrees) {
  std::vector<HourValues> hours;
  for (double speed : speeds)
    hours.push_back(Wind(speed, degrees));
  return hours;
}

// Every hour shares one speed, so only the direction varies.
std::vector<HourValues> Directions(std::initializer_list<double> directions, double speed) {
  std::vector<HourValues> hours;
  for (double degrees : directions)
    hours.push_back(Wind(speed, degrees));
  return hours;
}

// direction and force are the summary's two parts. line is today's one-line form, which may drop
// the direction under 微风 or narrow a range.
struct WindRow {
  const char* rule;
  std::vector<HourValues> hours;
  std::string direction, force, line;
};

// Direction comes from the vector mean, so 350, 10, 340 and 20 average to north rather than to
// 180. A wide spread of directions adds 偏, and 0, 90, 180 and 270 cancel to 无持续风向. Force comes
// from the mean and quartiles: one 9 among five 4s stays at one level, while 2, 2, 2, 12, 12, 12
// keep a two-level range beside the mean.
TEST(HalfDayWind, SumsUpTheHoursAsForecastsWordThem) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // When a range with no direction is too long for the line, the line falls back to the mean's
  // level. Speeds 4, 4, 6, 6 give the range 3-4级, but the line shows only 3级.
  const WindRow rows[] = {
      {"a steady wind at one level", Speeds({4.0, 4.2, 3.9, 4.5}, 45), "东北风", "3级",
       "东北风3级"},
      {"hours spanning two levels give a range", Speeds({4, 4, 5, 6, 6, 7}, 0), "北风", "3-4级",
       "北风3-4级"},
      {"one strong hour does not widen the range", Speeds({4, 4, 4, 4, 4, 9}, 0), "北风", "3级",
       "北风3级"},
      {"a wide spread keeps two levels beside the mean", Speeds({2, 2, 2, 12, 12, 12}, 0), "北风",
       "4-5级", "北风4-5级"},
      {"below 3级 is 微风 and the line drops the direction", Speeds({2.5, 3.0, 2.0}, 180), "南风",
       "微风", "微风"},
      {"a range reaching up from 微风 starts at 3级", Speeds({2, 2, 3, 3.5, 4, 4}, 180), "南风",
       "3级", "南风3级"},
      {"directions across north average to north", Directions({350, 10, 340, 20}, 4), "北风", "3级",
       "北风3级"},
      {"wavering directions are 偏", Directions({0, 30, 330, 60, 300, 0}, 6), "偏北风", "4级",
       "偏北风4级"},
      {"wavering around a diagonal", Directions({45, 90, 0, 100, 350, 45}, 6), "偏东北风", "4级",
       "偏东北风4级"},
      {"directions all over have none, and the line keeps the force",
       Directions({0, 90, 180, 270}, 6), "无持续风向", "4级", "无持续风向4级"},
      {"a range with no direction is too wide for the line, which gives the mean's level",
       {Wind(4, 0), Wind(4, 90), Wind(6, 180), Wind(6, 270)},
       "无持续风向",
       "3-4级",
       "无持续风向3级"},
      {"the widest line that fits keeps its range",
       {Wind(4, 45), Wind(4, 90), Wind(6, 0), Wind(6, 100), Wind(4, 350), Wind(6, 45)},
       "偏东北风",
       "3-4级",
       "偏东北风3-4级"},
      {"a light wind has no steady direction", Speeds({1.0, 1.2, 0.8}, 90), "无持续风向", "微风",
       "微风"},
      {"speeds without directions give the force", {Wind(6.0, std::nullopt)}, "", "4级", "4级"},
      {"directions without speeds give the direction",
       {Wind(std::nullopt, 270.0)},
       "西风",
       "",
       "西风"},
      {"no wind at all gives nothing", {HourValues{}, HourValues{}}, "", "", ""},
      {"impossible values are ignored",
       {Wind(nan, nan), Wind(1e308, 1e308), Wind(-5, std::numeric_limits<double>::infinity()),
        Wind(4.0, 90)},
       "东风",
       "3级",
       "东风3级"},
  };
  // All three outputs are checked in each row, so a row expecting an empty part also checks that
  // the part stays empty.
  for (const WindRow& row : rows) {
    const std::vector<const HourValues*> hours = Pointers(row.hours);
    const HalfDayWind wind = SummariseWind(hours);
    EXPECT_EQ(wind.direction, row.direction) << row.rule;
    EXPECT_EQ(wind.force, row.force) << row.rule;
    EXPECT_EQ(wind.line, row.line) << row.rule;
  }
}

// Steady hours from exactly a sector's edge are named by the sector that starts there, however
// many hours the mean is taken over; a tenth of a degree less is the sector before.
TEST(HalfDayWind, SteadyHoursOnAnEdgeTakeTheSectorStartingThere) {
  // The edges lie 45 degrees apart, halfway between compass points. from names the sector that
  // starts at the edge, and below names the sector just before it.
  const struct {
    double edge;
    const char* from;
    const char* below;
  } rows[] = {
      {22.5, "东北风", "北风"},  {67.5, "东风", "东北风"},  {112.5, "东南风", "东风"},
      {157.5, "南风", "东南风"}, {202.5, "西南风", "南风"}, {247.5, "西风", "西南风"},
      {292.5, "西北风", "西风"}, {337.5, "北风", "西北风"},
  };
  for (const auto& row : rows) {
    // Repeating the same hour 1 to 12 times checks that summing and dividing in the vector mean
    // never moves an exact edge into the previous sector.
    for (int count = 1; count <= 12; ++count) {
      const std::vector<HourValues> on(static_cast<std::size_t>(count), Wind(4.0, row.edge));
      EXPECT_EQ(SummariseWind(Pointers(on)).direction, row.from) << row.edge << "° x" << count;
      // A tenth of a degree under the edge must fall in the earlier sector at every count.
      const std::vector<HourValues> below(static_cast<std::size_t>(count),
                                          Wind(4.0, row.edge - 0.1));
      EXPECT_EQ(SummariseWind(Pointers(below)).direction, row.below)
          << row.edge - 0.1 << "° x" << count;
    }
  }
}

}  // namespace
}  // namespace qc::portal::mapping::test
