#pragma once
// The profile tests' fixture, shared by the cases of every platform (profile_test.cpp) and
// those of one platform.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "primitives/native_path.h"
#include "primitives/profile.h"
#include "support/test_folder.h"

namespace qc::test {

namespace fs = std::filesystem;

// Every case gets a fresh folder of its own with the configuration file's path in it.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::FreshFolder("qc-profile-");
    ini_ = TextPath(dir_) + "\\Configuration.ini";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }
  fs::path File() const { return dir_ / "Configuration.ini"; }
  void Put(const std::string& content) const { std::ofstream(File(), std::ios::binary) << content; }
  std::string Content() const {
    std::ifstream in(File(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  Text Read(const Text& section, const Text& key) const {
    return ReadProfileText(ini_, section, key);
  }

  fs::path dir_;
  Text ini_;
};

}  // namespace qc::test
