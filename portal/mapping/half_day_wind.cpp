#include "portal/mapping/half_day_wind.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "portal/mapping/value_ranges.h"
#include "portal/mapping/wind_scale.h"

namespace qc::portal::mapping {
namespace {

constexpr std::string_view kNoSteadyDirection = "无持续风向";
constexpr std::string_view kLightWind = "微风";

// Below 1.6 m/s (level 2 of GB/T 28591) a vane wanders with every eddy, so a light half-day has no
// steady direction whatever its hours' directions say.
constexpr double kSteadyWindLowest = 1.6;

// How steady the hours' directions are, as the length of the mean of their unit vectors (1 when
// all agree, near 0 when they point everywhere). 0.8 is a circular standard deviation of about
// 38°, the hours staying within the named point or its neighbours' edges; 0.5 is about 68°, the
// hours spreading over three points, which forecasts call "偏北风"; below that no direction holds.
struct Steadiness {
  double lowestMeanLength;
  std::string_view prefix;
};
constexpr Steadiness kSteadiness[] = {{0.8, ""}, {0.5, "偏"}};

// Forecasts give a force below 3级 as "微风", and at most two neighbouring levels as a range.
constexpr int kLowestNamedLevel = 3;

// The program writes today's night-time wind line from x 190 to the edge of its 300-pixel panel
// in 12-point 宋体, 8 pixels a GBK byte: 13 bytes fit. The one common line longer than that,
// "无持续风向3-4级", gives the level of the mean wind instead of the range. (No space between
// direction and force for the same reason: "偏东北风 3-4级" would not fit.)
constexpr std::size_t kLineGbkBytes = 13;

// The length of a UTF-8 text in GBK: one byte for ASCII, two for a Chinese character.
std::size_t GbkBytes(std::string_view utf8) {
  std::size_t bytes = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      bytes += 1;
    else if (byte >= 0xC0)  // the lead byte of a character; continuation bytes add nothing
      bytes += 2;
  }
  return bytes;
}

std::string LevelText(int level) {
  return std::to_string(level) + "级";
}

// Linear interpolation between the closest ranks; `sorted` is not empty.
double Percentile(const std::vector<double>& sorted, double fraction) {
  const double position = fraction * static_cast<double>(sorted.size() - 1);
  const std::size_t below = static_cast<std::size_t>(position);
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (position - static_cast<double>(below));
}

std::string DirectionText(const std::vector<double>& degrees, std::optional<double> meanSpeed) {
  if (degrees.empty())
    return {};
  if (meanSpeed && *meanSpeed < kSteadyWindLowest)
    return std::string(kNoSteadyDirection);
  double east = 0.0;
  double north = 0.0;
  for (double degree : degrees) {
    const double radians = degree * std::numbers::pi / 180.0;
    east += std::sin(radians);
    north += std::cos(radians);
  }
  const double count = static_cast<double>(degrees.size());
  const double meanLength = std::hypot(east, north) / count;
  for (const Steadiness& band : kSteadiness) {
    if (meanLength >= band.lowestMeanLength) {
      // Steady hours from 202.5° average to 202.49999999999997° here; the name reads degrees to a
      // tenth, so they stay 西南风.
      const double meanDegrees = std::atan2(east, north) * 180.0 / std::numbers::pi;
      return std::string(band.prefix) + std::string(WindDirectionName(meanDegrees));
    }
  }
  return std::string(kNoSteadyDirection);
}

// The level of the mean speed, widened to the levels of the quartile speeds when the hours span
// two levels, and kept to two neighbouring levels around the mean when they span more.
std::string ForceText(std::vector<double> speeds, double meanSpeed) {
  std::sort(speeds.begin(), speeds.end());
  const int mean = WindForceLevel(meanSpeed);
  int lowest = std::min(WindForceLevel(Percentile(speeds, 0.25)), mean);
  int highest = std::max(WindForceLevel(Percentile(speeds, 0.75)), mean);
  if (highest - lowest > 1) {
    lowest = highest > mean ? mean : mean - 1;
    highest = lowest + 1;
  }
  if (highest < kLowestNamedLevel)
    return std::string(kLightWind);
  lowest = std::max(lowest, kLowestNamedLevel);
  if (lowest == highest)
    return LevelText(highest);
  return std::to_string(lowest) + "-" + LevelText(highest);
}

std::string LineText(const HalfDayWind& wind, std::optional<double> meanSpeed) {
  if (wind.force == kLightWind)
    return wind.force;
  std::string line = wind.direction + wind.force;
  if (GbkBytes(line) > kLineGbkBytes && meanSpeed)
    line = wind.direction + LevelText(std::max(WindForceLevel(*meanSpeed), kLowestNamedLevel));
  return line;
}

}  // namespace

HalfDayWind SummariseWind(HalfDayHours hours) {
  std::vector<double> speeds;
  std::vector<double> degrees;
  for (const HourValues* hour : hours) {
    if (const std::optional<double> speed = Usable(hour->windSpeed, kWindSpeedRange))
      speeds.push_back(*speed);
    if (const std::optional<double> degree = Usable(hour->windDirection, kDirectionRange))
      degrees.push_back(*degree);
  }
  std::optional<double> meanSpeed;
  if (!speeds.empty()) {
    double sum = 0.0;
    for (double speed : speeds)
      sum += speed;
    meanSpeed = sum / static_cast<double>(speeds.size());
  }

  HalfDayWind wind;
  wind.direction = DirectionText(degrees, meanSpeed);
  if (meanSpeed)
    wind.force = ForceText(speeds, *meanSpeed);
  wind.line = LineText(wind, meanSpeed);
  return wind;
}

}  // namespace qc::portal::mapping
