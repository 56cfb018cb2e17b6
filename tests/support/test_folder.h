#pragma once
// Fresh, empty folders for test cases under the system's temporary folder, and the UTF-8 form of
// native names for comparing them with literals on either platform.

#include <filesystem>
#include <string>

namespace qc::test {

// A new empty folder whose name starts with the prefix and is unique to this process and call.
// It is removed with everything in it when the process exits normally; a test may remove it
// sooner.
std::filesystem::path FreshFolder(const std::string& prefix);
// A FreshFolder that is removed with everything in it when this goes.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix) : path_(FreshFolder(prefix)) {}
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file name as UTF-8, whatever the platform's native form is.
std::string Utf8Name(const std::filesystem::path& name);

}  // namespace qc::test
