#include "portal/mapping/weather_codes.h"

namespace qc::portal::mapping {
namespace {

struct CodeRow {
  int code;
  CodeMeaning meaning;
};

// The WMO present-weather codes the service uses (WMO code table 4677, as the service documents
// it). The strengths within a kind (slight, moderate, heavy) are left out on purpose: a half-day
// is graded on its measured amount, not on the codes' words.
constexpr CodeRow kCodes[] = {
    {0, {WeatherKind::Clear, Phase::None, false}},
    {1, {WeatherKind::Clear, Phase::None, false}},  // mainly clear: forecasts still say 晴
    {2, {WeatherKind::PartlyCloudy, Phase::None, false}},
    {3, {WeatherKind::Overcast, Phase::None, false}},
    {45, {WeatherKind::Fog, Phase::None, false}},
    {48, {WeatherKind::Fog, Phase::None, false}},     // depositing rime fog
    {51, {WeatherKind::Rain, Phase::Liquid, false}},  // drizzle: light, moderate, dense
    {53, {WeatherKind::Rain, Phase::Liquid, false}},
    {55, {WeatherKind::Rain, Phase::Liquid, false}},
    {56, {WeatherKind::FreezingRain, Phase::Liquid, false}},  // freezing drizzle
    {57, {WeatherKind::FreezingRain, Phase::Liquid, false}},
    {61, {WeatherKind::Rain, Phase::Liquid, false}},
    {63, {WeatherKind::Rain, Phase::Liquid, false}},
    {65, {WeatherKind::Rain, Phase::Liquid, false}},
    {66, {WeatherKind::FreezingRain, Phase::Liquid, false}},
    {67, {WeatherKind::FreezingRain, Phase::Liquid, false}},
    {71, {WeatherKind::Snow, Phase::Solid, false}},
    {73, {WeatherKind::Snow, Phase::Solid, false}},
    {75, {WeatherKind::Snow, Phase::Solid, false}},
    {77, {WeatherKind::Snow, Phase::Solid, false}},  // snow grains
    {80, {WeatherKind::RainShowers, Phase::Liquid, true}},
    {81, {WeatherKind::RainShowers, Phase::Liquid, true}},
    {82, {WeatherKind::RainShowers, Phase::Liquid, true}},
    {85, {WeatherKind::SnowShowers, Phase::Solid, true}},
    {86, {WeatherKind::SnowShowers, Phase::Solid, true}},
    {95, {WeatherKind::Thunderstorm, Phase::Liquid, true}},
    {96, {WeatherKind::ThunderstormWithHail, Phase::Liquid, true}},
    {99, {WeatherKind::ThunderstormWithHail, Phase::Liquid, true}},
};

}  // namespace

std::optional<CodeMeaning> MeaningOfCode(int code) {
  for (const CodeRow& row : kCodes) {
    if (row.code == code)
      return row.meaning;
  }
  return std::nullopt;
}

bool IsPrecipitation(const CodeMeaning& meaning) {
  return meaning.phase != Phase::None;
}

}  // namespace qc::portal::mapping
