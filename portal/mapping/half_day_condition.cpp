#include "portal/mapping/half_day_condition.h"

#include <algorithm>

#include "portal/mapping/precipitation_grades.h"
#include "portal/mapping/value_ranges.h"
#include "portal/mapping/weather_codes.h"

namespace qc::portal::mapping {
namespace {

// Weather names a half-day only when it lasts: one wet or foggy hour in twelve is a passing
// event that forecasts leave out, two are not.
constexpr int kLastingHours = 2;

// The service's snowfall is centimetres of snow; it counts 7 cm of snow per 10 mm of water.
constexpr double kSnowCentimetresPerWaterMillimetre = 0.7;

struct SkyWord {
  WeatherKind kind;
  std::string_view word;
};
// Sky cover from the clearest to the cloudiest; on a tie the cloudier wins, because a half-day
// that is overcast half the time is not called 晴.
constexpr SkyWord kSkyWords[] = {
    {WeatherKind::Clear, "晴"},
    {WeatherKind::PartlyCloudy, "多云"},
    {WeatherKind::Overcast, "阴"},
};

struct Tally {
  int known = 0;  // hours with a known code
  int hail = 0;
  int thunder = 0;  // hail storms included
  int freezing = 0;
  int fog = 0;
  int wet = 0;  // every precipitation, thunderstorms and freezing rain included
  int showery = 0;
  int liquid = 0;
  int solid = 0;
  int mixedHours = 0;  // one wet hour that measured both rain and snow
  int sky[std::size(kSkyWords)] = {};
  double water = 0.0;
};

bool Positive(const std::optional<double>& value) {
  return Usable(value, kHourlyWaterRange).value_or(0.0) > 0.0;
}

void Count(const HourValues& hour, const CodeMeaning& meaning, Tally& tally) {
  ++tally.known;
  switch (meaning.kind) {
    case WeatherKind::ThunderstormWithHail:
      ++tally.hail;
      ++tally.thunder;
      break;
    case WeatherKind::Thunderstorm:
      ++tally.thunder;
      break;
    case WeatherKind::FreezingRain:
      ++tally.freezing;
      break;
    case WeatherKind::Fog:
      ++tally.fog;
      break;
    default:
      break;
  }
  bool skyCounted = false;
  for (std::size_t i = 0; i < std::size(kSkyWords); ++i) {
    if (kSkyWords[i].kind == meaning.kind) {
      ++tally.sky[i];
      skyCounted = true;
    }
  }
  // Rain or fog that did not last still came from a covered sky, so its hour votes 阴.
  if (!skyCounted)
    ++tally.sky[std::size(kSkyWords) - 1];
  if (!IsPrecipitation(meaning))
    return;
  ++tally.wet;
  tally.showery += meaning.showery ? 1 : 0;
  tally.liquid += meaning.phase == Phase::Liquid ? 1 : 0;
  tally.solid += meaning.phase == Phase::Solid ? 1 : 0;
  if ((Positive(hour.rain) || Positive(hour.showers)) && Positive(hour.snowfall))
    ++tally.mixedHours;
}

// Rain, snow or both, named by kind and, where the vocabulary grades it, by amount.
std::string_view PrecipitationWord(const Tally& tally) {
  if ((tally.liquid > 0 && tally.solid > 0) || tally.mixedHours > 0)
    return "雨夹雪";
  const bool snow = tally.solid > 0;
  // Showers come and go, so forecasts give them no amount grade.
  if (tally.showery == tally.wet)
    return snow ? "阵雪" : "阵雨";
  return snow ? SnowGrade(tally.water) : RainGrade(tally.water);
}

}  // namespace

bool IsWetCondition(std::string_view condition) {
  if (condition.empty() || condition == "雾")
    return false;
  for (const SkyWord& sky : kSkyWords) {
    if (sky.word == condition)
      return false;
  }
  return true;
}

double HourWater(const HourValues& hour) {
  if (const std::optional<double> total = Usable(hour.precipitation, kHourlyWaterRange))
    return *total;
  return Usable(hour.rain, kHourlyWaterRange).value_or(0.0) +
         Usable(hour.showers, kHourlyWaterRange).value_or(0.0) +
         Usable(hour.snowfall, kHourlyWaterRange).value_or(0.0) /
             kSnowCentimetresPerWaterMillimetre;
}

// The strongest lasting weather names the half-day, in this order: 冰雹 (hail in thunderstorms),
// 雷阵雨, 冻雨 (glaze is the next hazard), then rain and snow, then 雾 (fog only matters when it
// stays dry); without any, the sky cover that holds most hours.
std::string HalfDayCondition(HalfDayHours hours) {
  Tally tally;
  for (const HourValues* hour : hours) {
    tally.water += HourWater(*hour);
    if (!hour->weatherCode)
      continue;
    if (const std::optional<CodeMeaning> meaning = MeaningOfCode(*hour->weatherCode))
      Count(*hour, *meaning, tally);
  }
  if (tally.known == 0)
    return {};
  if (tally.hail >= kLastingHours)
    return "冰雹";
  if (tally.thunder >= kLastingHours)
    return "雷阵雨";
  if (tally.freezing >= kLastingHours)
    return "冻雨";
  if (tally.wet >= kLastingHours)
    return std::string(PrecipitationWord(tally));
  if (tally.fog >= kLastingHours)
    return "雾";
  std::size_t most = 0;
  for (std::size_t i = 1; i < std::size(kSkyWords); ++i) {
    if (tally.sky[i] >= tally.sky[most])
      most = i;
  }
  return std::string(kSkyWords[most].word);
}

}  // namespace qc::portal::mapping
