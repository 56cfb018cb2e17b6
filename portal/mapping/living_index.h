#pragma once
// The four living indices of the page (穿衣, 紫外线, 洗车, 感冒), each a word of at most three
// characters derived from the day's forecast by a stated rule. It maps values to words; choosing
// which of the day's values go in is place_weather.cpp's job.

#include <optional>
#include <span>
#include <string_view>

namespace qc::portal::mapping {

// 穿衣 from the day's mean temperature (°C).
std::string_view DressingIndex(double meanTemperature);
// 紫外线 from the day's highest UV index.
std::string_view UltravioletIndex(double uvIndexMax);
// 洗车 from whether each day from today on is wet (rain or snow named for it); nullopt for a
// day the forecast says nothing about. Empty when today is unknown.
std::string_view CarWashIndex(std::span<const std::optional<bool>> wetFromToday);

struct ColdRiskWeather {
  std::optional<double> high, low;  // °C, today's daytime high and tonight's low
  std::optional<double> humidity;   // %, the day's mean
};
// 感冒 from the day-night swing, the cold and the humidity. Empty when none of them is known.
std::string_view ColdRiskIndex(const ColdRiskWeather& weather);

}  // namespace qc::portal::mapping
