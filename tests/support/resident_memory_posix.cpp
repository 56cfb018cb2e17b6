/*
 * The second field of /proc/self/statm counts resident pages, and the result multiplies that count
 * by the page size.
 */
#include <unistd.h>

#include <fstream>

#include "support/resident_memory.h"

namespace qc::test {

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t total = 0;
  std::size_t resident = 0;
  statm >> total >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace qc::test
