#pragma once
// Turns the forecast service's values for one place into the texts of a weather page: today's
// daytime and tonight, the sun, the living indices and the next four days. It fetches, parses and
// caches nothing; it only reads the series it is given, however broken.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "portal/mapping/forecast_series.h"

namespace qc::portal::mapping {

struct HalfDayTexts {
  std::string condition;    // one word of the vocabulary: "多云"; empty without usable hours
  std::string temperature;  // whole degrees, no unit: "12", "-3" (never "-0")
  std::string wind;  // today's line: "东北风3级", "北风3-4级", "微风", "无持续风向"
  std::string windDirection;  // for the coming days: "东北风", "偏北风", "无持续风向"
  std::string windForce;      // for the coming days: "3级", "3-4级", "微风"
  std::string humidity;       // "湿度:65%"

  bool operator==(const HalfDayTexts&) const = default;
};

struct ComingDay {
  std::string heading;  // "14日周一"
  HalfDayTexts day, night;

  bool operator==(const ComingDay&) const = default;
};

struct PlaceWeather {
  std::string updated;  // "12月13日07:30": the time of the data; empty when the series has none
  HalfDayTexts today, tonight;
  std::string felt;                        // apparent temperature now, whole degrees: "10"
  std::string humidityNow;                 // "湿度:65%"
  std::string sunrise, sunset;             // "07:10", "17:26"
  std::string dayLength;                   // "10小时16分"
  std::array<std::string, 4> livingIndex;  // 穿衣, 紫外线, 洗车, 感冒: "较冷", "弱", ...
  std::vector<ComingDay> days;  // the four days after today, fewer when the series is short

  bool operator==(const PlaceWeather&) const = default;
};

// "Today" is the date of current.time, or of the first day when the time is absent. nullopt when
// there is no such date, or when the series says nothing about today's daytime and tonight (no
// condition and no temperature for either): such a page would be empty.
std::optional<PlaceWeather> MapPlaceWeather(const ForecastSeries& series);

}  // namespace qc::portal::mapping
