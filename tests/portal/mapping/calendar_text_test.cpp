// Headings, clocks, day lengths and the time of the data, as the page writes them.
#include <string>

#include <gtest/gtest.h>

#include "portal/mapping/calendar_text.h"

namespace qc::portal::mapping::test {
namespace {

// The heading is the day of the month followed by a weekday computed from the date. The rows reach
// a leap day, the century leap year 2000, a day before the epoch and the last day of 9999, so the
// weekday arithmetic must hold over that whole span.
TEST(CalendarText, HeadingsCarryTheDayOfMonthAndTheComputedWeekday) {
  const struct {
    CivilDate date;
    const char* heading;
  } rows[] = {
      {{2026, 12, 13}, "13日周日"}, {{2026, 12, 14}, "14日周一"}, {{2027, 1, 1}, "1日周五"},
      {{2028, 2, 29}, "29日周二"},  {{2000, 3, 1}, "1日周三"},    {{1969, 12, 31}, "31日周三"},
      {{9999, 12, 31}, "31日周五"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(DayHeading(row.date), row.heading) << row.heading;
}

TEST(CalendarText, ClocksAndTheTimeOfTheData) {
  EXPECT_EQ(ClockText("2026-12-13T07:10"), "07:10");
  EXPECT_EQ(ClockText("2026-12-13T17:26"), "17:26");
  // A text with no date part gives an empty clock.
  EXPECT_EQ(ClockText("07:10"), "");
  EXPECT_EQ(UpdatedText("2026-12-13T07:30"), "12月13日07:30");
  EXPECT_EQ(UpdatedText("2027-01-05T00:00"), "1月5日00:00");
  EXPECT_EQ(UpdatedText(""), "");
  // An hour of 25 makes the whole timestamp unreadable, and an unreadable time gives an empty
  // string, as empty input does.
  EXPECT_EQ(UpdatedText("2026-12-13T25:30"), "");
}

TEST(CalendarText, DayLengthInHoursAndTwoDigitMinutes) {
  EXPECT_EQ(DayLengthText(616), "10小时16分");
  EXPECT_EQ(DayLengthText(545), "9小时05分");
  EXPECT_EQ(DayLengthText(0), "0小时00分");  // polar night
  EXPECT_EQ(DayLengthText(24 * 60), "24小时00分");
  // Minutes below 0 or above 1440 give an empty string, while both ends of that range are written.
  EXPECT_EQ(DayLengthText(-1), "");
  EXPECT_EQ(DayLengthText(24 * 60 + 1), "");

  EXPECT_EQ(MinutesOfDaylight("2026-12-13T07:10", "2026-12-13T17:26"), 616);
  // From 23:50 to 23:40 the next day is 24 hours less 10 minutes, 1430, so daylight may cross
  // midnight.
  EXPECT_EQ(MinutesOfDaylight("2026-06-21T23:50", "2026-06-22T23:40"), 1430);
  // A sunset before its sunrise gives no value, as does a span of more than a day or an unreadable
  // time.
  EXPECT_EQ(MinutesOfDaylight("2026-12-13T17:26", "2026-12-13T07:10"), std::nullopt);
  EXPECT_EQ(MinutesOfDaylight("2026-12-13T07:10", "2026-12-15T07:10"), std::nullopt);
  EXPECT_EQ(MinutesOfDaylight("", "2026-12-13T17:26"), std::nullopt);
}

}  // namespace
}  // namespace qc::portal::mapping::test
