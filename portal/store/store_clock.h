#pragma once
// The two clocks the store reads: a monotonic one for pacing, back-off and freshness within a run
// (a step of the wall clock changes none of them), and the wall clock for what outlives the run
// (the time an entry was fetched, the day shown). Tests put in their own.

#include <chrono>
#include <functional>

namespace qc::portal::store {

struct StoreClock {
  std::function<std::chrono::steady_clock::time_point()> monotonic = [] {
    return std::chrono::steady_clock::now();
  };
  std::function<std::chrono::system_clock::time_point()> wall = [] {
    return std::chrono::system_clock::now();
  };
};

}  // namespace qc::portal::store
