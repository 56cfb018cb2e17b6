#pragma once
// The date and hour in Beijing (UTC+8, no daylight saving) at a moment of the wall clock: the day
// and hour a page shows.

#include <chrono>
#include <cstdint>

#include "portal/mapping/civil_time.h"

namespace qc::portal {

mapping::CivilTime BeijingTime(std::chrono::system_clock::time_point moment);
// Hours since 1970-01-01 00:00 Beijing time: one number for the shown day and hour.
std::int64_t BeijingHourNumber(const mapping::CivilTime& time);

}  // namespace qc::portal
