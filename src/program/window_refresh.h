#pragma once
// The window's refresh of the city it shows (refresh_schedule.h decides when): the windows feed
// it their timer, their clicks and key presses and the system's wake-up, and it queries the
// city again through RefreshCity, which records it as any query does and leaves the window as
// it was when the refresh fails. Its timings are program state that tests and the probe shorten;
// the program keeps the defaults.

#include <chrono>

#include "primitives/text.h"
#include "program/refresh_schedule.h"

namespace qc {

// How often the window's timer calls OnRefreshTimer.
std::chrono::milliseconds RefreshTickPeriod();
void OnRefreshTimer();
// A click or key press anywhere in the window.
void OnWindowInput();
// The system reports that the computer woke from sleep.
void OnComputerWoke();

// QueryCity tells it each page it shows, by the name that queries that page again.
void NoteCityShown(const Text& city);
// The start-up query asked for this city. When it showed no page (a portal that is not up yet,
// as at logon), the window tries the city again as it retries a failed refresh, so that a window
// opened before its portal fills in once the portal answers.
void NoteStartUpCity(const Text& city);

void SetRefreshTimings(const RefreshTimings& timings);
// Moves the wall clock the refresh reads, as a sleep of that length moves it against the
// monotonic clock: how the probe stands in for a sleeping computer.
void ShiftRefreshWallClock(std::chrono::seconds by);

}  // namespace qc
