#pragma once
// The file tests' fixture, shared by the cases of every platform (files_test.cpp) and those of
// one platform (files_posix_test.cpp, files_win32_test.cpp).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "primitives/native_path.h"
#include "primitives/text.h"
#include "support/test_folder.h"

namespace qc::test {

namespace fs = std::filesystem;

inline Bytes B(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

inline std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Put(const fs::path& file, const std::string& content) {
  std::ofstream(file, std::ios::binary) << content;
}

// The names in a folder, as UTF-8.
inline std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(Utf8Name(entry.path().filename()));
  return names;
}

// Every case gets a fresh folder of its own under the system's temporary folder.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = FreshFolder("qc-files-"); }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }
  // The program's way of naming a file: its directory in the "\" form, then "\" and the rest.
  Text At(const Text& relative) const { return TextPath(dir_) + "\\" + relative; }

  fs::path dir_;
};

}  // namespace qc::test
