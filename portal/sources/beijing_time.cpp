/*
 * Converts a wall-clock moment to Beijing's date, hour and minute by shifting Unix seconds eight
 * hours and splitting them into days, and numbers a shown hour as hours since the epoch.
 */
#include "portal/sources/beijing_time.h"

namespace qc::portal {

mapping::CivilTime BeijingTime(std::chrono::system_clock::time_point moment) {
  const std::int64_t seconds =
      std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count() +
      8 * 3600;
  // Floor division for negative seconds: -1 gives (-1-86399)/86400 = -1, then ofDay 86399, i.e.
  // 23:59 on the previous day.
  const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const std::int64_t ofDay = seconds - days * 86400;
  return mapping::CivilTime{.date = mapping::DateOfDayNumber(days),
                            .hour = static_cast<int>(ofDay / 3600),
                            .minute = static_cast<int>(ofDay % 3600 / 60)};
}

std::int64_t BeijingHourNumber(const mapping::CivilTime& time) {
  return mapping::DayNumber(time.date) * 24 + time.hour;
}

}  // namespace qc::portal
