#pragma once
// When the window queries its shown city again: one interval after the last page it showed, and
// at once after the computer slept or the date changed; but never while a query runs, while the
// search box holds text, or soon after a click or key press. Decisions only, over the times it
// is handed: it reads no clock and starts no query.

#include <chrono>
#include <optional>

namespace qc {

struct RefreshTimings {
  std::chrono::milliseconds interval{std::chrono::minutes(30)};
  // How long a click or key press holds a refresh back.
  std::chrono::milliseconds inputQuiet{std::chrono::minutes(1)};
  // After a refresh that showed no page, the next try comes this soon (never later than the
  // interval): a computer just woken often has no network for a few seconds.
  std::chrono::milliseconds retry{std::chrono::minutes(2)};
};

// One look at the clocks. The monotonic clock stands still while the computer sleeps and the
// wall clock does not, which is how a sleep shows.
struct ClockReading {
  std::chrono::steady_clock::time_point monotonic;
  std::chrono::system_clock::time_point wall;
  long localDay = 0;  // the date in the computer's time zone, as a day number
};

struct WindowActivity {
  bool queryRunning = false;
  bool searchHasText = false;
  bool cityShown = false;
};

// The wall clock running this far ahead of (or behind) the monotonic one between two ticks
// counts as a sleep or a changed clock.
inline constexpr std::chrono::seconds kClockJump{60};

class RefreshSchedule {
 public:
  explicit RefreshSchedule(RefreshTimings timings = {}) : timings_(timings) {}

  void SetTimings(const RefreshTimings& timings) { timings_ = timings; }
  const RefreshTimings& Timings() const { return timings_; }

  // A query showed a page: the next refresh is one interval from now, and one that was due is
  // done. The clocks read then are what the next tick compares with.
  void PageShown(const ClockReading& now);
  // A click or key press in the window. Focus moving is not one.
  void UserInput(std::chrono::steady_clock::time_point now);
  // The system reports a resume from sleep.
  void Woke() { due_ = true; }
  // A timer tick: notes a sleep or a new date from the clocks, and says whether a refresh is to
  // start now.
  bool Tick(const ClockReading& now, const WindowActivity& activity);
  // The refresh Tick asked for starts: until a page shows, the next try is `retry` away.
  void RefreshStarted(std::chrono::steady_clock::time_point now);

 private:
  RefreshTimings timings_;
  std::optional<ClockReading> last_;
  std::optional<std::chrono::steady_clock::time_point> next_;
  std::optional<std::chrono::steady_clock::time_point> lastInput_;
  bool due_ = false;
};

}  // namespace qc
