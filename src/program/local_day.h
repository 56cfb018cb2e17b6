#pragma once
// The date of a moment in the computer's time zone, as a day number that changes at local
// midnight. Only compared for change; not a calendar.

#include <chrono>

namespace qc {

long LocalDayOf(std::chrono::system_clock::time_point moment);

}  // namespace qc
