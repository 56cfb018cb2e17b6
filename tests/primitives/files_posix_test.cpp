// The file functions on Linux: UTF-8 native names, letter case, permission bits, failing
// writes and writers that no longer run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "primitives/files.h"
#include "primitives/files_fixture.h"
#include "primitives/native_path.h"
#include "support/gbk_literal.h"
#include "support/ordinary_user.h"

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

// A folder the user may not write: nothing new can be made in it, but a file the user may write
// is still rewritten, in place, since no temporary file can stand beside it.
TEST_F(FilesTest, AReadOnlyFolderKeepsItsWritableFilesWritable) {
  Put(dir_ / "Configuration.ini", "a much longer old content");
  Put(dir_ / "locked.ini", "old");
  fs::permissions(dir_ / "Configuration.ini", fs::perms::all & ~fs::perms::owner_exec &
                                                  ~fs::perms::group_exec & ~fs::perms::others_exec);
  fs::permissions(dir_ / "locked.ini", fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  const std::optional<bool> rewritten =
      test::AsOrdinaryUser([&] { return WriteFileBytes(At("Configuration.ini"), B("new")); });
  const std::optional<bool> created =
      test::AsOrdinaryUser([&] { return WriteFileBytes(At("a.png"), B("new")); });
  const std::optional<bool> folder = test::AsOrdinaryUser([&] { return CreateFolder(At("TP")); });
  const std::optional<bool> locked =
      test::AsOrdinaryUser([&] { return WriteFileBytes(At("locked.ini"), B("new")); });
  EXPECT_EQ(rewritten, true);
  EXPECT_EQ(Slurp(dir_ / "Configuration.ini"), "new");
  EXPECT_EQ(created, false);
  EXPECT_EQ(folder, false);
  EXPECT_EQ(locked, false);
  EXPECT_EQ(Slurp(dir_ / "locked.ini"), "old");
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"Configuration.ini", "locked.ini"}));
}

// A file without any write permission is read-only for everyone, root included, as the
// platform's read-only mark is.
TEST_F(FilesTest, AReadOnlyFileIsLeftAloneByEveryUser) {
  Put(dir_ / "Configuration.ini", "old");
  fs::permissions(dir_ / "Configuration.ini",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(WriteFileBytes(At("Configuration.ini"), B("new")));
  EXPECT_EQ(test::AsOrdinaryUser([&] { return WriteFileBytes(At("Configuration.ini"), B("x")); }),
            false);
  EXPECT_EQ(Slurp(dir_ / "Configuration.ini"), "old");
  EXPECT_EQ(fs::status(dir_ / "Configuration.ini").permissions(),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(Entries(dir_), std::set<std::string>{"Configuration.ini"});
}

// A link in the file's place stays a link: the file it leads to gets the bytes, replaced whole
// beside itself.
TEST_F(FilesTest, WritesGoThroughALink) {
  fs::create_directory(dir_ / "real");
  Put(dir_ / "real" / "settings.ini", "old");
  fs::create_symlink("real/settings.ini", dir_ / "middle.ini");
  fs::create_symlink(dir_ / "middle.ini", dir_ / "Configuration.ini");
  ASSERT_TRUE(WriteFileBytes(At("Configuration.ini"), B("new")));
  EXPECT_TRUE(fs::is_symlink(dir_ / "Configuration.ini"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "middle.ini"));
  EXPECT_EQ(Slurp(dir_ / "real" / "settings.ini"), "new");
  EXPECT_EQ(Entries(dir_ / "real"), std::set<std::string>{"settings.ini"});

  // A link to nothing yet makes the file it names; a loop is refused.
  fs::create_symlink("real/later.ini", dir_ / "later.ini");
  EXPECT_TRUE(WriteFileBytes(At("later.ini"), B("made")));
  EXPECT_EQ(Slurp(dir_ / "real" / "later.ini"), "made");
  fs::create_symlink("loop-b", dir_ / "loop-a");
  fs::create_symlink("loop-a", dir_ / "loop-b");
  EXPECT_FALSE(WriteFileBytes(At("loop-a"), B("x")));
  EXPECT_TRUE(fs::is_symlink(dir_ / "loop-a"));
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
  const std::string longName = std::string(240, 'x') + ".PNG";
  const std::vector<std::string> names = {
      ".Configuration.ini.tmp-" + dead + "-0",                               // abandoned
      ".qing.PNG.tmp-" + dead + "-12",                                       // abandoned
      "." + longName.substr(longName.size() - 200) + ".tmp-" + dead + "-1",  // abandoned
      ".qing.PNG.tmp-" + alive + "-3",  // a writer that still runs
      ".notes.txt.tmp-" + dead + "-0",  // not a file of ours
      ".notes.tmp-x-1",                 // not a temporary name
      "qing.PNG.tmp-" + dead + "-0",    // not hidden
      "Configuration.ini",
  };
  for (const std::string& name : names)
    Put(dir_ / name, "x");
  const auto ours = [](const Text& name) {
    return name == "Configuration.ini" || name.ends_with("PNG");
  };
  RemoveAbandonedWrites(TextPath(dir_), ours);
  EXPECT_EQ(Entries(dir_), (std::set<std::string>(names.begin() + 3, names.end())));
  RemoveAbandonedWrites("", ours);
  RemoveAbandonedWrites(At("missing"), ours);
  // What the writer leaves is known again: a long name's temporary file is named by its end.
  Put(dir_ / longName, "icon");
  EXPECT_TRUE(WriteFileBytes(At(longName), B("new")));
  EXPECT_EQ(Slurp(dir_ / longName), "new");
}

}  // namespace
}  // namespace qc
