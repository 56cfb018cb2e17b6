// Reading the service's dates and times, and the calendar arithmetic behind weekdays.
#include <gtest/gtest.h>

#include "portal/mapping/civil_time.h"

namespace qc::portal::mapping::test {
namespace {

// ParseDateTime accepts optional seconds. It refuses impossible dates: 29 February in 2026 and in
// the century year 1900, 31 April, and month 0. It also refuses an hour of 24, a minute or second
// of 60, a zone suffix, a missing time, a one-digit hour, a sign in the year and slashes.
TEST(CivilTime, ReadsOnlyWellFormedPossibleTimes) {
  const struct {
    const char* text;
    bool readable;
  } rows[] = {
      {"2026-12-13T07:30", true},
      {"2026-12-13T07:30:59", true},
      {"2028-02-29T00:00", true},
      {"2000-02-29T23:59", true},
      {"2026-02-29T00:00", false},
      {"1900-02-29T00:00", false},
      {"2026-04-31T00:00", false},
      {"2026-00-10T00:00", false},
      {"2026-12-13T24:00", false},
      {"2026-12-13T07:60", false},
      {"2026-12-13T07:30:60", false},
      {"2026-12-13T07:30Z", false},
      {"2026-12-13", false},
      {"2026-12-13T7:30", false},
      {"+026-12-13T07:30", false},
      {"2026/12/13T07:30", false},
      {"", false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ParseDateTime(row.text).has_value(), row.readable) << row.text;
  EXPECT_TRUE(ParseDate("2026-12-13"));
  // ParseDate takes a bare date only, so a trailing time or an unpadded month is refused.
  EXPECT_FALSE(ParseDate("2026-12-13T00:00"));
  EXPECT_FALSE(ParseDate("2026-1-13"));
}

// Converting to a day number and back must return the same date, including 1600-02-29 and the last
// day of 9999.
TEST(CivilTime, DayNumbersRoundTripAcrossCenturiesAndLeapDays) {
  for (const CivilDate date :
       {CivilDate{1970, 1, 1}, CivilDate{1969, 12, 31}, CivilDate{1600, 2, 29},
        CivilDate{2000, 2, 29}, CivilDate{2026, 12, 31}, CivilDate{9999, 12, 31}}) {
    const CivilDate back = DateOfDayNumber(DayNumber(date));
    EXPECT_EQ(back.year, date.year);
    EXPECT_EQ(back.month, date.month);
    EXPECT_EQ(back.day, date.day);
  }
  // Day zero is 1970-01-01.
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  // Eighteen days remain in December after the 13th, plus one more to reach 1 January, giving 19.
  EXPECT_EQ(DayNumber({2027, 1, 1}) - DayNumber({2026, 12, 13}), 19);
  EXPECT_EQ(DayNumber({2028, 3, 1}) - DayNumber({2028, 2, 28}), 2);
  // 2100 is not a leap year, so 28 February to 1 March is one day, against two in 2028.
  EXPECT_EQ(DayNumber({2100, 3, 1}) - DayNumber({2100, 2, 28}), 1);
}

TEST(CivilTime, DatesAreWrittenAsTheServiceWritesThem) {
  EXPECT_EQ(DateText({2026, 12, 13}), "2026-12-13");
  // Months and days are zero-padded to two digits.
  EXPECT_EQ(DateText({2027, 1, 5}), "2027-01-05");
  EXPECT_EQ(ParseDate(DateText({2028, 2, 29})), (CivilDate{2028, 2, 29}));
}

TEST(CivilTime, MinuteNumbersCountAcrossMidnightAndMonths) {
  EXPECT_EQ(MinuteNumber({{1970, 1, 1}, 0, 0}), 0);
  EXPECT_EQ(MinuteNumber({{2026, 12, 14}, 0, 10}) - MinuteNumber({{2026, 12, 13}, 23, 50}), 20);
  // Days a whole day apart are 1440 minute numbers apart, even across a year end.
  EXPECT_EQ(MinuteNumber({{2027, 1, 1}, 7, 30}) - MinuteNumber({{2026, 12, 31}, 7, 30}), 1440);
}

}  // namespace
}  // namespace qc::portal::mapping::test
