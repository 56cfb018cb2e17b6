#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>

#include "support/resident_memory.h"

namespace qc::test {

std::size_t ResidentBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
    return 0;
  return counters.WorkingSetSize;
}

}  // namespace qc::test
