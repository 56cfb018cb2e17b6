#pragma once
// Turns the forecast service's values for one place into the texts of a weather page as of a
// given moment: today's daytime and tonight, the sun, the living indices and the next four days.
// It fetches, parses and caches nothing and reads no clock; it only reads the series it is given,
// however broken or old.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "portal/mapping/civil_time.h"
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
  // "12月13日07:30": the time of the data, however old; empty when the series has none.
  std::string updated;
  HalfDayTexts today, tonight;
  std::string felt;                        // apparent temperature now, whole degrees: "10"
  std::string humidityNow;                 // "湿度:65%"
  std::string sunrise, sunset;             // "07:10", "17:26"
  std::string dayLength;                   // "10小时16分"
  std::array<std::string, 4> livingIndex;  // 穿衣, 紫外线, 洗车, 感冒: "较冷", "弱", ...
  std::vector<ComingDay> days;  // the four days after today, fewer when the series is short

  bool operator==(const PlaceWeather&) const = default;
};

// The page as of `now`, Beijing time (BeijingNow() in beijing_clock.h), cut from the series
// whatever time the data itself is from. Today is now's calendar date: its daytime is 08:00–20:00
// of that date and tonight runs from its 20:00 to 08:00 of the next date, at any hour, so before
// 08:00 the daytime shown is the one ahead and after 20:00 the one just past; the coming days
// start tomorrow. The felt temperature and humidity are the data's current values while they are
// at most an hour from now, else the series' values for the hour that holds now.
// nullopt when the series says nothing about today's daytime and tonight (no condition and no
// temperature for either), as for data that ends before today: such a page would be empty.
std::optional<PlaceWeather> MapPlaceWeather(const ForecastSeries& series, const CivilTime& now);

}  // namespace qc::portal::mapping
