// The file functions on Linux: UTF-8 native names, letter case, permission bits, failing
// writes and writers that no longer run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "primitives/files.h"
#include "primitives/files_fixture.h"
#include "primitives/native_path.h"
#include "support/gbk_literal.h"

namespace qc {
namespace {

using test::B;
using test::Entries;
using test::FilesTest;
using test::Gbk;
using test::Put;
using test::Slurp;
namespace fs = std::filesystem;

TEST(NativePathTest, ConvertsGbkAndSeparators) {
  struct Row {
    const char* rule;
    Text text;
    std::string native;
  };
  const Row rows[] = {
      {"a leading separator is the root", "\\work\\run", "/work/run"},
      {"GBK names become UTF-8", Gbk("\\work\\run\\最近关注.ini"), "/work/run/最近关注.ini"},
      {"a trail byte 0x5C is no separator", Gbk("\\run\\乗.png"), "/run/乗.png"},
      {"the empty path", "", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(NativePath(row.text).native(), row.native) << row.rule;
    EXPECT_EQ(TextPath(fs::path(row.native)), row.text) << row.rule;
  }
}

// Every byte a path can hold comes back: the GB18030 conversion covers GBK, and whatever it
// refuses travels as the raw byte. "/" is left out because it comes back as "\".
TEST(NativePathTest, EveryByteSurvivesTheRoundTrip) {
  for (int a = 1; a < 256; ++a) {
    for (int b = 1; b < 256; ++b) {
      if (a == '/' || b == '/')
        continue;
      Text text{static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(TextPath(NativePath(text)), text) << std::hex << a << " " << b;
    }
  }
  // Four-byte GB18030 sequences and broken ones, from the bytes at the edges of its ranges.
  const unsigned char edges[] = {0x30, 0x39, 0x40, 0x5C, 0x7F, 0x80, 0x81, 0x84,
                                 0x90, 0xBF, 0xC3, 0xE3, 0xFE, 0xFF, 'a'};
  for (unsigned char a : edges)
    for (unsigned char b : edges)
      for (unsigned char c : edges)
        for (unsigned char d : edges) {
          Text text{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c),
                    static_cast<char>(d)};
          ASSERT_EQ(TextPath(NativePath(text)), text)
              << std::hex << +a << " " << +b << " " << +c << " " << +d;
        }
}

// Names compare by their bytes, and "?" is exactly one character.
TEST_F(FilesTest, LetterCaseCountsInNames) {
  fs::create_directory(dir_ / "TP");
  Put(dir_ / "TP" / "duoyun.PNG", "");
  EXPECT_FALSE(FileExists(At("tp")));
  EXPECT_FALSE(FileExists(At("TP\\DUOYUN.png")));
  EXPECT_FALSE(FileExists(At("TP\\duoyun.PNG?")));
  EXPECT_FALSE(FileExists(At("TP\\??????.png")));
  EXPECT_TRUE(WriteFileBytes(At("TP\\DUOYUN.png"), B("x")));
  EXPECT_EQ(Entries(dir_ / "TP"), (std::set<std::string>{"DUOYUN.png", "duoyun.PNG"}));
}

TEST_F(FilesTest, WriteKeepsTheModeOfTheFileItReplaces) {
  Put(dir_ / "Configuration.ini", "old");
  fs::permissions(dir_ / "Configuration.ini", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteFileBytes(At("Configuration.ini"), B("new")));
  EXPECT_EQ(fs::status(dir_ / "Configuration.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

// A write that fails half-way (here: the file size limit, which binds root as well) leaves
// the old file whole and no temporary file behind.
TEST_F(FilesTest, AFailedWriteKeepsTheOldFile) {
  Put(dir_ / "Configuration.ini", "old content");
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool written = WriteFileBytes(At("Configuration.ini"), {B("start"), Bytes(8192, 'x')});
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(Slurp(dir_ / "Configuration.ini"), "old content");
  EXPECT_EQ(Entries(dir_), std::set<std::string>{"Configuration.ini"});
}

TEST_F(FilesTest, ReadOnlyFolderRefusesWrites) {
  Put(dir_ / "a.png", "old");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  // Root writes into read-only folders; find out by trying.
  if (std::ofstream(dir_ / "probe"))
    GTEST_SKIP() << "this user can write into read-only folders";
  EXPECT_FALSE(WriteFileBytes(At("a.png"), B("new")));
  EXPECT_FALSE(CreateFolder(At("TP")));
  EXPECT_EQ(Slurp(dir_ / "a.png"), "old");
}

// Opening a FIFO for reading would wait for a writer forever.
TEST_F(FilesTest, AFifoIsNoFileToRead) {
  ASSERT_EQ(mkfifo((dir_ / "a.ini").c_str(), 0600), 0);
  std::string content;
  EXPECT_EQ(ReadWholeFile(At("a.ini"), 100, content), FileRead::kUnusable);
}

TEST_F(FilesTest, AbandonedWritesOfDeadWritersAreRemovedAndNothingElse) {
  // A writer that has certainly ended: a child that exited and was reaped.
  const pid_t child = fork();
  if (child == 0)
    _exit(0);
  waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  const std::string alive = std::to_string(getpid());
  const std::vector<std::string> names = {
      ".Configuration.ini.tmp-" + dead + "-0",  // abandoned
      ".qing.PNG.tmp-" + dead + "-12",          // abandoned
      ".qing.PNG.tmp-" + alive + "-3",          // a writer that still runs
      ".notes.tmp-x-1",                         // not one of ours
      "qing.PNG.tmp-" + dead + "-0",            // not hidden: not one of ours
      "Configuration.ini",
  };
  for (const std::string& name : names)
    Put(dir_ / name, "x");
  RemoveAbandonedWrites(TextPath(dir_));
  EXPECT_EQ(Entries(dir_), (std::set<std::string>(names.begin() + 2, names.end())));
  RemoveAbandonedWrites("");
  RemoveAbandonedWrites(At("missing"));
}

}  // namespace
}  // namespace qc
