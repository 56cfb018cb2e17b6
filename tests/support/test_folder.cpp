#include "support/test_folder.h"

#include <chrono>
#include <random>

namespace qc::test {

std::filesystem::path FreshFolder(const std::string& prefix) {
  // A random run id in place of the process id: it is the same on every platform and keeps
  // parallel test processes apart.
  static const unsigned long long run =
      std::random_device{}() ^
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  static int counter = 0;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      (prefix + std::to_string(run % 1000000007ULL) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string Utf8Name(const std::filesystem::path& name) {
  const std::u8string utf8 = name.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace qc::test
