#include "program/window_refresh.h"

#include <algorithm>

#include "program/form_state.h"
#include "program/local_day.h"
#include "query/query_city.h"

namespace qc {
namespace {

RefreshSchedule& Schedule() {
  static RefreshSchedule schedule;
  return schedule;
}

Text g_shownCity;
std::chrono::seconds g_wallShift{0};

ClockReading ReadClocks() {
  const auto wall = std::chrono::system_clock::now() + g_wallShift;
  return {std::chrono::steady_clock::now(), wall, LocalDayOf(wall)};
}

}  // namespace

std::chrono::milliseconds RefreshTickPeriod() {
  // Often enough that a refresh held back by a click starts soon after the quiet minute, and
  // that a shortened interval in a test is kept; seldom enough to cost nothing.
  const RefreshTimings& timings = Schedule().Timings();
  const auto shortest = std::min(timings.interval, timings.inputQuiet);
  return std::clamp(shortest / 10, std::chrono::milliseconds(50), std::chrono::milliseconds(10000));
}

void OnRefreshTimer() {
  const WindowActivity activity{QueryRunning(), !Form().searchBox.Get().empty(),
                                !g_shownCity.empty()};
  if (!Schedule().Tick(ReadClocks(), activity))
    return;
  Schedule().RefreshStarted(std::chrono::steady_clock::now());
  // A copy: the query replaces the shown city when its page shows.
  const Text city = g_shownCity;
  RefreshCity(city);
}

void OnWindowInput() {
  Schedule().UserInput(std::chrono::steady_clock::now());
}

void OnComputerWoke() {
  Schedule().Woke();
}

void NoteCityShown(const Text& city) {
  g_shownCity = city;
  Schedule().PageShown(ReadClocks());
}

void NoteStartUpCity(const Text& city) {
  if (!g_shownCity.empty() || city.empty())
    return;
  g_shownCity = city;
  Schedule().RefreshStarted(std::chrono::steady_clock::now());
}

void SetRefreshTimings(const RefreshTimings& timings) {
  Schedule().SetTimings(timings);
}

void ShiftRefreshWallClock(std::chrono::seconds by) {
  g_wallShift += by;
}

}  // namespace qc
