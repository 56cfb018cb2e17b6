#include "portal/mapping/measurement_text.h"

#include <cmath>
#include <optional>

namespace qc::portal::mapping {
namespace {

// llround rounds half away from zero and never yields a negative zero, so "-0" cannot appear.
// Values too large for it get no text rather than an unspecified number.
std::optional<long long> Whole(double value) {
  if (!std::isfinite(value) || std::fabs(value) > 1e9)
    return std::nullopt;
  return std::llround(value);
}

}  // namespace

std::string WholeDegreesText(double celsius) {
  const std::optional<long long> whole = Whole(celsius);
  return whole ? std::to_string(*whole) : std::string();
}

std::string HumidityText(double percent) {
  const std::optional<long long> whole = Whole(percent);
  return whole ? "湿度:" + std::to_string(*whole) + "%" : std::string();
}

}  // namespace qc::portal::mapping
