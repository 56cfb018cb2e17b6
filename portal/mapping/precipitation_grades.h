#pragma once
// The grades of rain and snow over a 12-hour half-day, from the amount that fell. It grades an
// amount; deciding whether a half-day is rainy, snowy or showery is half_day_condition.h's job.

#include <string_view>

namespace qc::portal::mapping {

// 小雨, 中雨, 大雨 or 暴雨 for `millimetres` of rain in 12 hours. Amounts below the first grade
// (the service may code rain yet measure 0.0 mm) still get 小雨: the codes said it rained.
std::string_view RainGrade(double millimetres);
// 小雪, 中雪, 大雪 or 暴雪 for `waterMillimetres` of snow, as melted water, in 12 hours.
std::string_view SnowGrade(double waterMillimetres);

}  // namespace qc::portal::mapping
