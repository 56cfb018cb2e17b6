#include "portal/mapping/precipitation_grades.h"

#include <cmath>
#include <span>

namespace qc::portal::mapping {
namespace {

struct Grade {
  long long fromTenths;  // lowest amount of the grade, in tenths of a millimetre
  std::string_view word;
};

// GB/T 28592 (降水量等级), the 12-hour grades: rain 0.1–4.9 小雨, 5.0–14.9 中雨, 15.0–29.9 大雨,
// 30.0 and above 暴雨 (the standard's 大暴雨 and 特大暴雨 above 70 mm have no icon here, so they
// stay 暴雨).
constexpr Grade kRainGrades[] = {{0, "小雨"}, {50, "中雨"}, {150, "大雨"}, {300, "暴雨"}};
// The same standard for snow, as melted water: 0.1–0.9 小雪, 1.0–2.9 中雪, 3.0–5.9 大雪,
// 6.0 and above 暴雪.
constexpr Grade kSnowGrades[] = {{0, "小雪"}, {10, "中雪"}, {30, "大雪"}, {60, "暴雪"}};

std::string_view GradeOf(std::span<const Grade> grades, double millimetres) {
  // The standard's amounts are measured to 0.1 mm, so 4.95 mm counts as 5.0 and the gaps
  // between its bands (4.9 | 5.0) never swallow a value.
  const double tenths = std::round(millimetres * 10.0);
  std::string_view word = grades.front().word;
  for (const Grade& grade : grades) {
    if (tenths >= static_cast<double>(grade.fromTenths))
      word = grade.word;
  }
  return word;
}

}  // namespace

std::string_view RainGrade(double millimetres) {
  return GradeOf(kRainGrades, millimetres);
}

std::string_view SnowGrade(double waterMillimetres) {
  return GradeOf(kSnowGrades, waterMillimetres);
}

}  // namespace qc::portal::mapping
