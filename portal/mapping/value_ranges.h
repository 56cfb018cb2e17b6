#pragma once
// The physically possible range of each value the mapping reads, so that a broken or hostile answer
// (NaN, infinities, 1e308 °C, negative rain) counts as a missing value instead of turning into a
// nonsense text. It does not judge whether a possible value is likely.

#include <cmath>
#include <optional>

namespace qc::portal::mapping {

struct ValueRange {
  double lowest;
  double highest;
};

// Wider than any record on Earth, so no real reading is ever dropped.
inline constexpr ValueRange kTemperatureRange{-100.0, 100.0};  // °C
inline constexpr ValueRange kHumidityRange{0.0, 100.0};        // %
inline constexpr ValueRange kHourlyWaterRange{0.0, 1000.0};    // mm or cm in one hour
inline constexpr ValueRange kWindSpeedRange{0.0, 150.0};       // m/s
inline constexpr ValueRange kDirectionRange{-360.0, 720.0};    // degrees, wrapped later
inline constexpr ValueRange kUvIndexRange{0.0, 100.0};
inline constexpr ValueRange kDaylightRange{0.0, 86400.0};  // s

// The value when it is there and inside `range`.
inline std::optional<double> Usable(const std::optional<double>& value, ValueRange range) {
  if (!value || !std::isfinite(*value) || *value < range.lowest || *value > range.highest)
    return std::nullopt;
  return value;
}

}  // namespace qc::portal::mapping
