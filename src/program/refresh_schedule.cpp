/*
 * Keeps the refresh decision as state: PageShown and RefreshStarted set the next deadline, and
 * each Tick marks a refresh due from the clocks, then lets it start only when the window is idle.
 */
#include "program/refresh_schedule.h"

#include <algorithm>

namespace qc {

void RefreshSchedule::PageShown(const ClockReading& now) {
  next_ = now.monotonic + timings_.interval;
  last_ = now;
  due_ = false;
}

void RefreshSchedule::UserInput(std::chrono::steady_clock::time_point now) {
  lastInput_ = now;
}

bool RefreshSchedule::Tick(const ClockReading& now, const WindowActivity& activity) {
  if (last_) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    // A 10-minute sleep gives a drift near +600000 ms, past the 60 s limit.
    const milliseconds drift = duration_cast<milliseconds>(now.wall - last_->wall) -
                               duration_cast<milliseconds>(now.monotonic - last_->monotonic);
    if (drift > kClockJump || drift < -kClockJump || now.localDay != last_->localDay)
      due_ = true;
  }
  last_ = now;
  if (next_ && now.monotonic >= *next_)
    due_ = true;
  if (!due_ || !activity.cityShown || activity.queryRunning || activity.searchHasText)
    return false;
  // No input seen yet means no wait.
  return !lastInput_ || now.monotonic - *lastInput_ >= timings_.inputQuiet;
}

void RefreshSchedule::RefreshStarted(std::chrono::steady_clock::time_point now) {
  due_ = false;
  // With the default timings this is 2 minutes.
  next_ = now + std::min(timings_.retry, timings_.interval);
}

}  // namespace qc
