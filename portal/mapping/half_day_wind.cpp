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
    return std::to_string(highest) + "级";
  return std::to_string(lowest) + "-" + std::to_string(highest) + "级";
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
  if (wind.force.empty() || wind.force == kLightWind || wind.direction == kNoSteadyDirection)
    wind.line = wind.force == kLightWind ? wind.force : wind.direction;
  else
    wind.line = wind.direction + wind.force;
  return wind;
}

}  // namespace qc::portal::mapping
