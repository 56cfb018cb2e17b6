#include "portal/mapping/half_day_condition.h"

#include <algorithm>
#include <cmath>

#include "portal/mapping/precipitation_grades.h"
#include "portal/mapping/value_ranges.h"
#include "portal/mapping/weather_codes.h"

namespace qc::portal::mapping {
namespace {

// Weather names a half-day when it lasts: one wet or foggy hour in twelve is a passing event that
// forecasts leave out, two are not.
constexpr int kLastingHours = 2;
// Rain or snow also names a half-day by its amount, however short: 1 mm, the threshold of a wet
// day in the WMO's climate indices (ETCCDI), is rain a person notices, while a trace within an
// hour is not. In tenths of a millimetre, the precision of GB/T 28592's amounts.
constexpr long long kBurstTenths = 10;
// A thunderstorm that measured any precipitation (0.1 mm, the least the standard records) names
// the half-day 雷阵雨 even within one hour: thunder is weather nobody calls fair.
constexpr long long kMeasurableTenths = 1;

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
  double water = 0.0;         // mm, every hour's
  double thunderWater = 0.0;  // mm, the thunderstorm hours'
  bool measuredRain = false;  // an hour, wet or not by its code, measured rain or showers
  bool measuredSnow = false;  // an hour measured snowfall
};

// The standard's amounts are measured to 0.1 mm, so 0.95 mm counts as 1.0.
bool AtLeastTenths(double millimetres, long long tenths) {
  return std::round(millimetres * 10.0) >= static_cast<double>(tenths);
}

bool Positive(const std::optional<double>& value) {
  return Usable(value, kHourlyWaterRange).value_or(0.0) > 0.0;
}

void Count(const HourValues& hour, const CodeMeaning& meaning, Tally& tally) {
  ++tally.known;
  switch (meaning.kind) {
    case WeatherKind::ThunderstormWithHail:
      ++tally.hail;
      ++tally.thunder;
      tally.thunderWater += HourWater(hour);
      break;
    case WeatherKind::Thunderstorm:
      ++tally.thunder;
      tally.thunderWater += HourWater(hour);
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

// A burst that did not last: forecasts call short rain or snow 阵雨 or 阵雪, whatever the codes
// said about it, since an amount within an hour or two is no steady rain. Freezing rain and a
// mix of rain and snow keep their own words, which say nothing about duration. Water that fell
// in hours coded dry is told apart by what was measured.
std::string_view BurstWord(const Tally& tally) {
  if (tally.freezing > 0)
    return "冻雨";
  const bool liquid = tally.liquid > 0 || (tally.wet == 0 && tally.measuredRain);
  const bool solid = tally.solid > 0 || (tally.wet == 0 && tally.measuredSnow);
  if ((liquid && solid) || tally.mixedHours > 0)
    return "雨夹雪";
  return solid ? "阵雪" : "阵雨";
}

// Every word HalfDayCondition can give, for the clients that must draw each one.
constexpr std::string_view kWords[] = {
    "晴",   "多云", "阴",   "小雨", "中雨", "大雨", "暴雨", "阵雨",   "雷阵雨",
    "冰雹", "冻雨", "小雪", "中雪", "大雪", "暴雪", "阵雪", "雨夹雪", "雾",
};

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

std::span<const std::string_view> HalfDayConditionWords() {
  return kWords;
}

// The strongest lasting weather names the half-day, in this order: 冰雹 (hail in thunderstorms),
// 雷阵雨 (or a thunderstorm that rained at all), 冻雨 (glaze is the next hazard), then rain and
// snow, then a burst of rain or snow that did not last, then 雾 (fog only matters when it stays
// dry); without any, the sky cover that holds most hours.
std::string HalfDayCondition(HalfDayHours hours) {
  Tally tally;
  for (const HourValues* hour : hours) {
    tally.water += HourWater(*hour);
    tally.measuredRain = tally.measuredRain || Positive(hour->rain) || Positive(hour->showers);
    tally.measuredSnow = tally.measuredSnow || Positive(hour->snowfall);
    if (!hour->weatherCode)
      continue;
    if (const std::optional<CodeMeaning> meaning = MeaningOfCode(*hour->weatherCode))
      Count(*hour, *meaning, tally);
  }
  if (tally.known == 0)
    return {};
  if (tally.hail >= kLastingHours)
    return "冰雹";
  if (tally.thunder >= kLastingHours || AtLeastTenths(tally.thunderWater, kMeasurableTenths))
    return "雷阵雨";
  if (tally.freezing >= kLastingHours)
    return "冻雨";
  if (tally.wet >= kLastingHours)
    return std::string(PrecipitationWord(tally));
  if (AtLeastTenths(tally.water, kBurstTenths))
    return std::string(BurstWord(tally));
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
