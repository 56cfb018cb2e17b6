// The profile functions on Linux: files that are no regular files, and folders the user may not
// write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "primitives/profile.h"
#include "primitives/profile_fixture.h"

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

TEST_F(ProfileTest, ReadOnlyFolderKeepsTheOldFile) {
  const std::string before = "[s]\r\nk=1\r\n";
  Put(before);
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  // Root writes into read-only folders; find out by trying.
  if (std::ofstream(dir_ / "probe"))
    GTEST_SKIP() << "this user can write into read-only folders";
  EXPECT_FALSE(WriteProfileText(ini_, "s", "k", "2"));
  EXPECT_EQ(Content(), before);
  EXPECT_EQ(Read("s", "k"), "1");
}

}  // namespace
}  // namespace qc
