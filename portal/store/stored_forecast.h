#pragma once
// One forecast the store holds for a place, as the store hands it out: the parsed series, when it
// was fetched and how much of it there is. Shared and never changed; a newer answer is a new one.

#include <chrono>
#include <cstdint>

#include "portal/mapping/forecast_series.h"
#include "portal/store/forecast_provider.h"

namespace qc::portal::store {

struct StoredForecast {
  mapping::ForecastSeries series;
  std::chrono::system_clock::time_point fetched;  // wall time, as kept on disk
  Detail detail = Detail::Full;
  // Different for every forecast a store hands out, so that what is made from one (a mapping, a
  // page) can be kept until this changes.
  std::uint64_t version = 0;
};

}  // namespace qc::portal::store
