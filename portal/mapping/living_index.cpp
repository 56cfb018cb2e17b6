#include "portal/mapping/living_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qc::portal::mapping {
namespace {

constexpr double kBelowAll = -std::numeric_limits<double>::infinity();

struct Band {
  double from;  // lowest value of the band
  std::string_view word;
};

struct PointBand {
  double from;
  int points;
};

// Rows run from the highest band down and the last starts below everything: the first band the
// value reaches is its own.
template <typename Row, std::size_t N>
const Row& BandOf(const Row (&bands)[N], double value) {
  for (const Row& band : bands) {
    if (value >= band.from)
      return band;
  }
  return bands[N - 1];
}

// The seven grades of the CMA dressing index (穿衣指数), hottest first. The index weighs mainly
// temperature; its bands here are on the day's mean temperature, placed where the clothing the
// index recommends changes: summer clothes from 24 °C, a light jacket below 21, a thick coat and
// sweater below 18, winter cotton below 8, down below freezing.
constexpr Band kDressing[] = {
    {28.0, "炎热"}, {24.0, "热"}, {21.0, "舒适"},      {18.0, "较舒适"},
    {8.0, "较冷"},  {0.0, "冷"},  {kBelowAll, "寒冷"},
};

// The five levels of the CMA ultraviolet index forecast (QX/T 87), on the whole UV index:
// 0–2 最弱, 3–4 弱, 5–6 中等, 7–9 强, 10 and above 很强.
constexpr Band kUltraviolet[] = {
    {10.0, "很强"}, {7.0, "强"}, {5.0, "中等"}, {3.0, "弱"}, {kBelowAll, "最弱"},
};

// The four grades of the CMA car-washing index (洗车指数), by the first wet day from today: a
// car washed today is dirtied again by rain today or tomorrow, less surely by rain the day after.
constexpr std::string_view kCarWashByFirstWetDay[] = {"不宜", "较不宜", "较适宜"};
constexpr std::string_view kCarWashDry = "适宜";

// The four grades of the CMA cold-risk index (感冒指数), on points for the weather that favours
// colds: a wide day-night swing, cold, and air that is very damp or very dry. The points per
// factor are ours.
constexpr PointBand kSwingPoints[] = {{10.0, 2}, {6.0, 1}, {kBelowAll, 0}};      // °C
constexpr PointBand kColdPoints[] = {{10.0, 0}, {0.0, 1}, {kBelowAll, 2}};       // mean °C
constexpr PointBand kHumidityPoints[] = {{80.0, 1}, {30.0, 0}, {kBelowAll, 1}};  // %
// 0 points 少发, 1 较易发, 2–3 易发, 4 and more 极易发.
constexpr std::string_view kColdRiskByPoints[] = {"少发", "较易发", "易发", "易发", "极易发"};

}  // namespace

std::string_view DressingIndex(double meanTemperature) {
  return BandOf(kDressing, meanTemperature).word;
}

std::string_view UltravioletIndex(double uvIndexMax) {
  // The CMA levels are on whole index values.
  return BandOf(kUltraviolet, std::round(uvIndexMax)).word;
}

std::string_view CarWashIndex(std::span<const std::optional<bool>> wetFromToday) {
  if (wetFromToday.empty() || !wetFromToday.front())
    return {};
  for (std::size_t day = 0; day < std::size(kCarWashByFirstWetDay) && day < wetFromToday.size();
       ++day) {
    if (wetFromToday[day].value_or(false))
      return kCarWashByFirstWetDay[day];
  }
  return kCarWashDry;
}

std::string_view ColdRiskIndex(const ColdRiskWeather& weather) {
  int points = 0;
  bool known = false;
  if (weather.high && weather.low) {
    points += BandOf(kSwingPoints, *weather.high - *weather.low).points;
    known = true;
  }
  if (weather.high || weather.low) {
    const double mean = weather.high && weather.low ? (*weather.high + *weather.low) / 2.0
                                                    : weather.high.value_or(*weather.low);
    points += BandOf(kColdPoints, mean).points;
    known = true;
  }
  if (weather.humidity) {
    points += BandOf(kHumidityPoints, *weather.humidity).points;
    known = true;
  }
  if (!known)
    return {};
  const std::size_t last = std::size(kColdRiskByPoints) - 1;
  return kColdRiskByPoints[std::min(static_cast<std::size_t>(points), last)];
}

}  // namespace qc::portal::mapping
