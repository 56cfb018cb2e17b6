#pragma once
// Sums up the winds of a half-day's hours as forecasts word them: a direction ("东北风", "偏北风",
// "无持续风向") and a force ("3级", "3-4级", "微风"). It reads the hours' wind speed and direction
// only.

#include <string>

#include "portal/mapping/half_day.h"

namespace qc::portal::mapping {

struct HalfDayWind {
  std::string direction;  // empty when no hour has a direction
  std::string force;      // empty when no hour has a speed
  // Today's one-line form, direction and force together: "东北风3级", "偏北风3-4级",
  // "无持续风向4级", or "微风" alone, since forecasts drop the direction of a light wind. A range
  // too wide for the program's line narrows to one level (see half_day_wind.cpp).
  std::string line;
};

HalfDayWind SummariseWind(HalfDayHours hours);

}  // namespace qc::portal::mapping
