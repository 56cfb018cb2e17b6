#pragma once
// The forecast half-days of China in Beijing time, 白天 08:00–19:59 and 夜间 20:00 to 07:59 of the
// next day, and the service's hours that fall in each. Hours are found by their time strings,
// never by their position, so gaps, unsorted or repeated times and unreadable times are harmless.
// It does not look at the values of the hours.

#include <cstdint>
#include <span>
#include <vector>

#include "portal/mapping/civil_time.h"
#include "portal/mapping/forecast_series.h"

namespace qc::portal::mapping {

enum class HalfDay { Daytime, Night };

// The hours of one half-day, as the functions that name and summarise a half-day take them.
using HalfDayHours = std::span<const HourValues* const>;

// Built once over a series; it points into the series, which must outlive it.
class HourIndex {
 public:
  explicit HourIndex(const ForecastSeries& series);

  // The hours of `date`'s half-day in time order, at most 12. Of two hours with the same clock
  // hour the first in the series counts.
  std::vector<const HourValues*> Hours(const CivilDate& date, HalfDay half) const;
  // The hour that holds `time`, if the series has it.
  const HourValues* HourAt(const CivilTime& time) const;

 private:
  struct Entry {
    std::int64_t hourNumber;  // hours since 1970-01-01 00:00
    const HourValues* values;
  };
  std::vector<Entry> entries_;  // sorted by hourNumber, one per hour

  std::vector<const HourValues*> Range(std::int64_t from, std::int64_t to) const;
};

}  // namespace qc::portal::mapping
