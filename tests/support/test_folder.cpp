#include "support/test_folder.h"

#include <chrono>
#include <mutex>
#include <random>
#include <vector>

namespace qc::test {
namespace {

// The folders this process made, removed when it ends normally: a test that stops at a failed
// assertion, or a fixture that keeps its folder for a later look, leaves nothing behind either.
// Children that end by _exit (forked helpers) remove nothing of their parent's.
class MadeFolders {
 public:
  ~MadeFolders() {
    for (const std::filesystem::path& folder : folders_)
      Remove(folder);
  }
  void Add(const std::filesystem::path& folder) {
    const std::lock_guard lock(mutex_);
    folders_.push_back(folder);
  }

 private:
  // A test may have taken the owner's rights away from something inside.
  static void Remove(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(folder, ignored);
  }

  std::mutex mutex_;
  std::vector<std::filesystem::path> folders_;
};

MadeFolders& Made() {
  static MadeFolders made;
  return made;
}

}  // namespace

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
  Made().Add(folder);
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
