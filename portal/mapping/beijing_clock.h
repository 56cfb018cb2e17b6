#pragma once
// What time it is in Beijing, which decides which day a page calls today. It reads the system
// clock and nothing else; the mapping itself never reads a clock, so it is told "now" instead.

#include <chrono>

#include "portal/mapping/civil_time.h"

namespace qc::portal::mapping {

// Beijing time of a moment: UTC+8, without daylight saving (China has kept none since 1991).
CivilTime BeijingTimeAt(std::chrono::system_clock::time_point moment);
// Beijing time now, by the system clock.
CivilTime BeijingNow();

}  // namespace qc::portal::mapping
