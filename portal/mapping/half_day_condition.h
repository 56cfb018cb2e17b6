#pragma once
// Names a half-day with one word of the portal's vocabulary (晴 多云 阴 小雨 中雨 大雨 暴雨 阵雨
// 雷阵雨 雨夹雪 小雪 中雪 大雪 暴雪 雾 冻雨 冰雹 阵雪) from its hours, as a forecaster sums up
// twelve hours in one word: by what lasts, and by what falls even briefly. It reads the hours'
// weather codes and amounts only.

#include <span>
#include <string>
#include <string_view>

#include "portal/mapping/half_day.h"

namespace qc::portal::mapping {

// Empty when no hour has a known weather code.
std::string HalfDayCondition(HalfDayHours hours);

// Every word HalfDayCondition can give, each once: what a client must have a picture for.
std::span<const std::string_view> HalfDayConditionWords();

// Whether a word of the vocabulary is rain, snow or hail, as opposed to sky cover or fog.
bool IsWetCondition(std::string_view condition);

// The melted water of one hour in mm: the service's precipitation where it is there, else its
// parts (rain, showers, and snowfall at 0.7 cm of snow per mm of water), else 0.
double HourWater(const HourValues& hour);

}  // namespace qc::portal::mapping
