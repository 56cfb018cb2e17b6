#pragma once
// The memory this process holds in RAM right now, for tests and benchmarks that check memory
// stays flat under load. It reads the system's figure; it allocates nothing.

#include <cstddef>

namespace qc::test {

std::size_t ResidentBytes();

}  // namespace qc::test
