#pragma once
// Hours for the tables of the half-day tests: a row's hours are written as values, and the
// functions under test take them as pointers, as the hour index hands them out.

#include <vector>

#include "portal/mapping/forecast_series.h"

namespace qc::portal::mapping::test {

inline std::vector<const HourValues*> Pointers(const std::vector<HourValues>& hours) {
  std::vector<const HourValues*> pointers;
  for (const HourValues& hour : hours)
    pointers.push_back(&hour);
  return pointers;
}

// `count` copies of `hour`, for writing "ten overcast hours" as one term.
inline std::vector<HourValues> Repeat(int count, const HourValues& hour) {
  return std::vector<HourValues>(static_cast<std::size_t>(count), hour);
}

inline std::vector<HourValues> Join(std::initializer_list<std::vector<HourValues>> parts) {
  std::vector<HourValues> joined;
  for (const std::vector<HourValues>& part : parts)
    joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

}  // namespace qc::portal::mapping::test
