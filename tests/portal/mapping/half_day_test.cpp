// The half-day cut at 08:00 and 20:00 Beijing time, and finding hours by their times in series
// that are not the tidy 24-a-day list the service normally sends.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "portal/mapping/half_day.h"

namespace qc::portal::mapping::test {
namespace {

// Each hour carries its own time as a number (DDHH) in its temperature, so a test can tell
// which hours it got.
void AddHour(ForecastSeries& series, const std::string& time, double marker) {
  series.hourTimes.push_back(time);
  HourValues hour;
  hour.temperature = marker;
  series.hours.push_back(hour);
}

std::string HourTime(const std::string& date, int hour) {
  return date + (hour < 10 ? "T0" : "T") + std::to_string(hour) + ":00";
}

ForecastSeries TwoDays(const std::string& first, const std::string& second) {
  ForecastSeries series;
  for (const std::string& date : {first, second}) {
    for (int hour = 0; hour < 24; ++hour)
      AddHour(series, HourTime(date, hour), std::stoi(date.substr(8, 2)) * 100 + hour);
  }
  return series;
}

std::vector<double> Markers(const std::vector<const HourValues*>& hours) {
  std::vector<double> markers;
  for (const HourValues* hour : hours)
    markers.push_back(hour->temperature.value_or(-1));
  return markers;
}

TEST(HalfDay, DaytimeIsEightToNineteenAndNightRunsToSevenTheNextMorning) {
  const ForecastSeries series = TwoDays("2026-12-13", "2026-12-14");
  const HourIndex index(series);
  EXPECT_EQ(Markers(index.Hours({2026, 12, 13}, HalfDay::Daytime)),
            (std::vector<double>{1308, 1309, 1310, 1311, 1312, 1313, 1314, 1315, 1316, 1317, 1318,
                                 1319}));
  EXPECT_EQ(Markers(index.Hours({2026, 12, 13}, HalfDay::Night)),
            (std::vector<double>{1320, 1321, 1322, 1323, 1400, 1401, 1402, 1403, 1404, 1405, 1406,
                                 1407}));
  // The series ends at 14 23:00: that night is cut short, the one after it has nothing.
  EXPECT_EQ(Markers(index.Hours({2026, 12, 14}, HalfDay::Night)),
            (std::vector<double>{1420, 1421, 1422, 1423}));
  EXPECT_TRUE(index.Hours({2026, 12, 15}, HalfDay::Daytime).empty());
}

TEST(HalfDay, NightCrossesTheEndOfTheYear) {
  const ForecastSeries series = TwoDays("2026-12-31", "2027-01-01");
  const std::vector<double> night =
      Markers(HourIndex(series).Hours({2026, 12, 31}, HalfDay::Night));
  EXPECT_EQ(night.front(), 3120);
  EXPECT_EQ(night.back(), 107);
  EXPECT_EQ(night.size(), 12u);
}

TEST(HalfDay, HoursAreFoundByTheirTimesWhateverTheirOrder) {
  const ForecastSeries tidy = TwoDays("2026-12-13", "2026-12-14");
  ForecastSeries messy = tidy;
  std::reverse(messy.hourTimes.begin(), messy.hourTimes.end());
  std::reverse(messy.hours.begin(), messy.hours.end());
  // Repeats after the first occurrence, unreadable or impossible times, and a time whose hour has
  // minutes: none of them may add or replace an hour.
  AddHour(messy, "2026-12-13T09:00", -9);
  AddHour(messy, "2026-12-13T10:00:00", -10);
  AddHour(messy, "2026-12-13T9:00", -1);
  AddHour(messy, "2026-12-13 11:00", -1);
  AddHour(messy, "2026-02-29T12:00", -1);
  AddHour(messy, "2026-12-32T12:00", -1);
  AddHour(messy, "2026-12-13T24:00", -1);
  AddHour(messy, "", -1);
  AddHour(messy, "２０２６-12-13T12:00", -1);
  // More times than hours: the extra times have no values and are left out.
  messy.hourTimes.push_back("2026-12-13T08:00");

  const HourIndex tidyIndex(tidy);
  const HourIndex messyIndex(messy);
  for (const HalfDay half : {HalfDay::Daytime, HalfDay::Night})
    EXPECT_EQ(Markers(messyIndex.Hours({2026, 12, 13}, half)),
              Markers(tidyIndex.Hours({2026, 12, 13}, half)));
}

TEST(HalfDay, AGapLeavesFewerHours) {
  ForecastSeries series;
  AddHour(series, "2026-12-13T08:00", 1308);
  AddHour(series, "2026-12-13T19:00", 1319);
  AddHour(series, "2026-12-13T20:00", 1320);
  const HourIndex index(series);
  EXPECT_EQ(Markers(index.Hours({2026, 12, 13}, HalfDay::Daytime)),
            (std::vector<double>{1308, 1319}));
  ASSERT_NE(index.HourAt({{2026, 12, 13}, 19, 45}), nullptr);
  EXPECT_EQ(index.HourAt({{2026, 12, 13}, 19, 45})->temperature, 1319);
  EXPECT_EQ(index.HourAt({{2026, 12, 13}, 9, 0}), nullptr);
}

}  // namespace
}  // namespace qc::portal::mapping::test
