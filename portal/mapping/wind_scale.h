#pragma once
// The national wind scales: the force level (级) of a mean wind speed, and the eight-point name of
// the direction a wind comes from. One value in, one level or name out; summing up a half-day's
// winds is half_day_wind.h's job.

#include <string_view>

namespace qc::portal::mapping {

// 0..12 for a speed in m/s; speeds below zero or not a number count as calm (0).
int WindForceLevel(double metresPerSecond);
// 北风, 东北风, ... 西北风 for the degrees the wind comes from (0 = north, clockwise), read to a
// tenth of a degree; any angle is wrapped into 0..360 first.
std::string_view WindDirectionName(double degrees);

}  // namespace qc::portal::mapping
