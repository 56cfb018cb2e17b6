#pragma once
// What one WMO weather code (the service's weather_code) says about an hour: the kind of weather,
// whether it is precipitation, rain or snow, steady or showery. It does not name a half-day; that
// weighs many hours (half_day_condition.h).

#include <optional>

namespace qc::portal::mapping {

enum class WeatherKind {
  Clear,         // 0, 1: 晴
  PartlyCloudy,  // 2: 多云
  Overcast,      // 3: 阴
  Fog,
  Rain,          // drizzle and rain
  FreezingRain,  // freezing drizzle and freezing rain
  Snow,          // snow fall and snow grains
  RainShowers,
  SnowShowers,
  Thunderstorm,
  ThunderstormWithHail,
};

// Which water falls, for telling rain, snow and 雨夹雪 apart.
enum class Phase { None, Liquid, Solid };

struct CodeMeaning {
  WeatherKind kind;
  Phase phase;
  bool showery;  // convective: showers and thunderstorms, which forecasts call 阵雨 / 阵雪
};

// nullopt for a code outside the WMO table: such hours are ignored, not guessed at.
std::optional<CodeMeaning> MeaningOfCode(int code);

bool IsPrecipitation(const CodeMeaning& meaning);

}  // namespace qc::portal::mapping
