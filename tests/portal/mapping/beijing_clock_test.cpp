// Beijing time of system-clock moments: eight hours ahead of UTC all year, across midnight, a leap
// day and the epoch.
#include <gtest/gtest.h>

#include "portal/mapping/beijing_clock.h"

namespace qc::portal::mapping::test {
namespace {

using namespace std::chrono;

// Each row pairs a UTC moment with the Beijing civil time expected for it. The same eight-hour
// offset holds across midnight, a year end, a leap day, midsummer and moments before the epoch.
TEST(BeijingClock, IsEightHoursAheadOfUtc) {
  const struct {
    const char* rule;
    system_clock::time_point utc;
    // CivilTime compares only date, hour and minute, so seconds are dropped: 15:59:59 UTC reads as
    // 23:59 on the same Beijing day, not the next.
    CivilTime beijing;
  } rows[] = {
      {"the epoch", sys_days{1970y / 1 / 1}, {{1970, 1, 1}, 8, 0}},
      {"UTC afternoon is the Beijing evening",
       sys_days{2026y / 12 / 13} + 9h + 15min + 42s,
       {{2026, 12, 13}, 17, 15}},
      {"a second before Beijing midnight",
       sys_days{2026y / 12 / 13} + 15h + 59min + 59s,
       {{2026, 12, 13}, 23, 59}},
      {"Beijing midnight is 16:00 UTC", sys_days{2026y / 12 / 13} + 16h, {{2026, 12, 14}, 0, 0}},
      {"into a leap day", sys_days{2028y / 2 / 28} + 16h + 30min, {{2028, 2, 29}, 0, 30}},
      {"into a new year", sys_days{2026y / 12 / 31} + 20h, {{2027, 1, 1}, 4, 0}},
      {"midsummer has no daylight saving", sys_days{2026y / 7 / 1} + 4h, {{2026, 7, 1}, 12, 0}},
      {"before the epoch", sys_days{1970y / 1 / 1} - 9h - 1s, {{1969, 12, 31}, 22, 59}},
  };
  for (const auto& row : rows) {
    // For the pre-epoch row, 1970-01-01 less 9h 1s is 1969-12-31 14:59:59 UTC. Adding eight hours
    // gives 22:59, so time points before the epoch must round down to the earlier minute.
    const CivilTime beijing = BeijingTimeAt(row.utc);
    // On failure, the message names the row's rule and prints the civil time actually returned.
    EXPECT_EQ(beijing, row.beijing) << row.rule << ": " << DateText(beijing.date) << " "
                                    << beijing.hour << ":" << beijing.minute;
  }
}

}  // namespace
}  // namespace qc::portal::mapping::test
