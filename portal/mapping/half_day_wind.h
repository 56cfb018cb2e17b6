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
  // Today's one-line form: "东北风3级", "偏北风3-4级", or "微风" / "无持续风向" alone, since
  // forecasts drop the direction of a light wind and the force of a wind without direction.
  std::string line;
};

HalfDayWind SummariseWind(HalfDayHours hours);

}  // namespace qc::portal::mapping
