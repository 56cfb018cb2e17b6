#include "portal/mapping/beijing_clock.h"

namespace qc::portal::mapping {
namespace {

constexpr std::chrono::hours kBeijingOffset{8};

}  // namespace

CivilTime BeijingTimeAt(std::chrono::system_clock::time_point moment) {
  const std::int64_t minutes =
      std::chrono::floor<std::chrono::minutes>(moment.time_since_epoch() + kBeijingOffset).count();
  // Floor division, so that moments before 1970 still fall on the right day.
  const std::int64_t days = (minutes >= 0 ? minutes : minutes - 1439) / 1440;
  const std::int64_t minuteOfDay = minutes - days * 1440;
  return CivilTime{DateOfDayNumber(days), static_cast<int>(minuteOfDay / 60),
                   static_cast<int>(minuteOfDay % 60)};
}

CivilTime BeijingNow() {
  return BeijingTimeAt(std::chrono::system_clock::now());
}

}  // namespace qc::portal::mapping
