/*
 * These tests replay scripted timelines against RefreshSchedule and check when it asks to query
 * the shown city again. Each row names a rule and lists steps. A step becomes a ClockReading built
 * from fixed monotonic and wall starts, and it goes to the schedule method its event picks. Only
 * Tick steps check a result: whether a refresh is to start. A second test checks that a retry time
 * longer than the interval still comes due after one interval.
 */
#include "program/refresh_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace qc {
namespace {

using std::chrono::seconds;

// Shown, Input, Woke and Started go to PageShown, UserInput, Woke and RefreshStarted. Tick asks
// whether a refresh is due.
enum class Event { Shown, Input, Woke, Tick, Started };

struct Step {
  Event event;
  int at;  // seconds on the monotonic clock
  // For ticks: how far the wall clock runs ahead of the monotonic one, the local date, what the
  // window is doing, and whether a refresh is to start.
  int wallAhead = 0;
  int day = 1;
  // The default activity has no query running, an empty search box and a city shown, so a default
  // tick is free to refresh.
  WindowActivity activity = {.queryRunning = false, .searchHasText = false, .cityShown = true};
  bool refresh = false;
};

// Tick keeps the wall clock in step with the monotonic one and the date at day 1, and varies only
// what the window is doing.
Step Tick(int at, bool refresh, WindowActivity activity = {false, false, true}) {
  return {Event::Tick, at, 0, 1, activity, refresh};
}
// TickAt varies the wall clock's lead and the date with the default window activity, for the
// sleep, clock-change and new-date rows.
Step TickAt(int at, int wallAhead, int day, bool refresh) {
  return {Event::Tick, at, wallAhead, day, {false, false, true}, refresh};
}
// The other fields keep their defaults, so a Shown step reads a wall clock in step at day 1.
Step Do(Event event, int at) {
  return {event, at};
}

constexpr WindowActivity kQueryRunning{true, false, true};
constexpr WindowActivity kSearchText{false, true, true};
constexpr WindowActivity kNoCity{false, false, false};

TEST(RefreshSchedule, DecidesWhenTheShownCityIsQueriedAgain) {
  struct Row {
    const char* rule;
    std::vector<Step> steps;
  };
  const Row rows[] = {
      {"due one interval after the page showed",
       {Do(Event::Shown, 0), Tick(1799, false), Tick(1800, true)}},
      {"nothing shown, nothing to refresh",
       {Tick(0, false, kNoCity), Do(Event::Woke, 5), Tick(4000, false, kNoCity)}},
      {"a running query holds it back until it ends",
       {Do(Event::Shown, 0), Tick(1800, false, kQueryRunning), Tick(1801, true)}},
      {"text in the search box holds it back until the box is empty",
       {Do(Event::Shown, 0), Tick(1800, false, kSearchText), Tick(5000, false, kSearchText),
        Tick(5001, true)}},
      {"a click or key press holds it back for a minute",
       {Do(Event::Shown, 0), Do(Event::Input, 1790), Tick(1800, false), Tick(1849, false),
        Tick(1850, true)}},
      {"input long before the refresh holds nothing back",
       {Do(Event::Shown, 0), Do(Event::Input, 10), Tick(1800, true)}},
      {"the system's wake-up makes it due at once",
       {Do(Event::Shown, 0), Tick(10, false), Do(Event::Woke, 20), Tick(21, true)}},
      {"a sleep shows as the wall clock running ahead of the monotonic one",
       {Do(Event::Shown, 0), TickAt(10, 0, 1, false), TickAt(11, 3600, 1, true)}},
      {"a sleep right after the page showed, before any tick",
       {Do(Event::Shown, 0), TickAt(1, 3600, 1, true)}},
      {"a clock corrected by seconds is no sleep",
       {Do(Event::Shown, 0), TickAt(10, 0, 1, false), TickAt(11, 30, 1, false)}},
      {"a clock set back is seen too",
       {Do(Event::Shown, 0), TickAt(10, 0, 1, false), TickAt(11, -3600, 1, true)}},
      {"a new date makes it due at once",
       {Do(Event::Shown, 0), TickAt(10, 0, 1, false), TickAt(20, 0, 2, true)}},
      {"a wake held back by typing refreshes once the box is empty",
       {Do(Event::Shown, 0), Do(Event::Woke, 10), Tick(11, false, kSearchText), Tick(12, true)}},
      {"a refresh that showed nothing is tried again after the retry time",
       {Do(Event::Shown, 0), Tick(1800, true), Do(Event::Started, 1800), Tick(1801, false),
        Tick(1919, false), Tick(1920, true)}},
      {"a refresh that showed its page waits a whole interval",
       {Do(Event::Shown, 0), Tick(1800, true), Do(Event::Started, 1800), Do(Event::Shown, 1801),
        Tick(1920, false), Tick(3600, false), Tick(3601, true)}},
      {"a page the user asked for restarts the interval and answers a wake",
       {Do(Event::Shown, 0), Do(Event::Woke, 5), Do(Event::Shown, 6), Tick(7, false),
        Tick(1805, false), Tick(1806, true)}},
  };
  const auto monotonicStart = std::chrono::steady_clock::time_point{};
  // Starting 20000 days past the wall epoch keeps the reading after the epoch when a row sets the
  // clock back an hour.
  const auto wallStart = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 20000);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    // In the retry row, a refresh starts at 1800 and no page follows. The tick at 1919 is false
    // and the one at 1920, 1800 + 120, is true.
    RefreshSchedule schedule(
        {.interval = seconds(1800), .inputQuiet = seconds(60), .retry = seconds(120)});
    int stepNumber = 0;
    for (const Step& step : row.steps) {
      ++stepNumber;
      const auto now = monotonicStart + seconds(step.at);
      // With wallAhead 3600 at 11 s, the wall reading is 3611 s past its start while the monotonic
      // one is 11 s. That is the gap a sleep leaves.
      const ClockReading reading{now, wallStart + seconds(step.at + step.wallAhead), step.day};
      switch (step.event) {
        case Event::Shown:
          schedule.PageShown(reading);
          break;
        case Event::Input:
          schedule.UserInput(now);
          break;
        case Event::Woke:
          schedule.Woke();
          break;
        case Event::Started:
          schedule.RefreshStarted(now);
          break;
        case Event::Tick:
          // SCOPED_TRACE names only the row, so the step number locates the failing tick.
          EXPECT_EQ(schedule.Tick(reading, step.activity), step.refresh) << "step " << stepNumber;
          break;
      }
    }
  }
}

TEST(RefreshSchedule, TheRetryNeverComesLaterThanTheInterval) {
  // The retry of 120 s is far longer than the interval of 2 s.
  RefreshSchedule schedule(
      {.interval = seconds(2), .inputQuiet = seconds(1), .retry = seconds(120)});
  const auto start = std::chrono::steady_clock::time_point{};
  const auto wall = std::chrono::system_clock::time_point{};
  schedule.PageShown({start, wall, 1});
  ASSERT_TRUE(schedule.Tick({start + seconds(2), wall + seconds(2), 1}, {false, false, true}));
  schedule.RefreshStarted(start + seconds(2));
  // One second after the refresh started, neither the interval nor the retry has run out.
  EXPECT_FALSE(schedule.Tick({start + seconds(3), wall + seconds(3), 1}, {false, false, true}));
  // Two seconds after the start, a whole interval has passed, so the refresh is due long before
  // the 120 s retry would be.
  EXPECT_TRUE(schedule.Tick({start + seconds(4), wall + seconds(4), 1}, {false, false, true}));
}

}  // namespace
}  // namespace qc
