// The profile functions on Linux: files that are no regular files, and folders the user may not
// write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "primitives/profile.h"
#include "primitives/profile_fixture.h"
#include "support/ordinary_user.h"

namespace qc {
namespace {

namespace fs = std::filesystem;
using test::ProfileTest;

// Opening a FIFO for reading would wait for a writer forever.
TEST_F(ProfileTest, AFifoIsLeftAlone) {
  ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
  EXPECT_EQ(ReadProfileText(ini_, "s", "k", "d"), "d");
  EXPECT_FALSE(WriteProfileText(ini_, "s", "k", "2"));
}

// A folder the user may not write, holding a file the user may: the write lands in the file, as
// it does with the platform's profile functions. A file the user may not write is kept.
TEST_F(ProfileTest, AReadOnlyFolderStillTakesWritesToAWritableFile) {
  const std::string before = "[s]\r\nk=1\r\n";
  Put(before);
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read |
                              fs::perms::others_write);
  const fs::perms readOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(dir_, readOnlyFolder);
  EXPECT_EQ(test::AsOrdinaryUser([&] { return WriteProfileText(ini_, "s", "k", "2"); }), true);
  EXPECT_EQ(Content(), "[s]\r\nk=2\r\n");

  fs::permissions(dir_, fs::perms::owner_all);
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
  fs::permissions(dir_, readOnlyFolder);
  EXPECT_EQ(test::AsOrdinaryUser([&] { return WriteProfileText(ini_, "s", "k", "3"); }), false);
  EXPECT_EQ(Read("s", "k"), "2");
}

}  // namespace
}  // namespace qc
