/*
 * Turns a moment into a local day number with the POSIX localtime_r.
 */
#include <ctime>

#include "program/local_day.h"

namespace qc {

long LocalDayOf(std::chrono::system_clock::time_point moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr)
    return 0;
  // Year times 1000 plus the zero-based day of year; 0 on failure.
  return (local.tm_year + 1900L) * 1000L + local.tm_yday;
}

}  // namespace qc
