#pragma once
// The page's texts of single readings: whole degrees ("12", "-3") and humidity ("湿度:65%"). It
// formats what it is given; choosing which reading a half-day shows is the caller's job.

#include <string>

namespace qc::portal::mapping {

// Whole degrees without unit, rounded half away from zero, never "-0". Empty for a value that is
// not a number or absurdly large.
std::string WholeDegreesText(double celsius);
// "湿度:65%" with an ASCII colon and percent sign, as the page's pattern expects.
std::string HumidityText(double percent);

}  // namespace qc::portal::mapping
