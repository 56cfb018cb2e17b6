// The contract of files.h as it holds on every platform.
#include "primitives/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "primitives/file_lock.h"
#include "primitives/files_fixture.h"
#include "primitives/native_path.h"
#include "primitives/profile.h"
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

TEST_F(FilesTest, NonUtf8NamesReachTheDiskAndAreFoundAgain) {
  const Text names[] = {Gbk("岳阳.png"), Gbk("乗誠"), "\x80\xFF.png", "\xB0"};
  for (const Text& name : names) {
    EXPECT_TRUE(WriteFileBytes(At(name), B("x"))) << test::Utf8(name);
    EXPECT_TRUE(FileExists(At(name))) << test::Utf8(name);
  }
  std::set<Text> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
    found.insert(TextPath(entry.path().filename()));
  EXPECT_EQ(found, std::set<Text>(std::begin(names), std::end(names)));
  // GBK names are stored as real Unicode names that other programs show.
  EXPECT_TRUE(fs::exists(dir_ / fs::path(u8"岳阳.png")));
  EXPECT_TRUE(fs::exists(dir_ / fs::path(u8"乗誠")));
}

TEST_F(FilesTest, WildcardsMatchInTheLastComponent) {
  Put(dir_ / "a.png", "");
  Put(dir_ / fs::path(u8"北京.PNG"), "");
  Put(dir_ / "x[1].ini", "");
  fs::create_directory(dir_ / "TP");
  struct Row {
    Text pattern;
    bool exists;
  };
  const Row rows[] = {
      {"*", true},
      {"*.png", true},
      {"?.png", true},
      {Gbk("北?.PNG"), true},  // "?" is one character, not one byte
      {Gbk("北???.PNG"), false},
      {Gbk("*京*"), true},
      {"*.gif", false},
      {"x[1].ini", true},  // brackets are plain characters
      {"x[1]*", true},
      {"x1.ini", false},
      {"[ax].png", false},
      {"T?", true},  // folders count
      {"a.png*", true},
  };
  for (const Row& row : rows)
    EXPECT_EQ(FileExists(At(row.pattern)), row.exists) << test::Utf8(row.pattern);
  EXPECT_FALSE(FileExists(At("missing\\*")));
}

TEST_F(FilesTest, ManyStarsTakeBoundedTime) {
  Put(dir_ / std::string(200, 'a'), "");
  Text pattern;
  for (int i = 0; i < 100; ++i)
    pattern += "*a";
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(FileExists(At(pattern + "*b")));
  EXPECT_TRUE(FileExists(At(pattern + "*")));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(FilesTest, ExistsForFilesAndFolders) {
  fs::create_directory(dir_ / "TP");
  Put(dir_ / "Configuration.ini", "");
  EXPECT_TRUE(FileExists(At("TP")));
  EXPECT_TRUE(FileExists(At("Configuration.ini")));
  EXPECT_FALSE(FileExists(At("missing")));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(At(Text("Configuration.ini\0x", 19))));
}

// The start-up sequence: a file named TP stands where the icon folder would be.
TEST_F(FilesTest, AFileNamedTpStopsTheFolder) {
  Put(dir_ / "TP", "not a folder");
  ASSERT_TRUE(FileExists(At("TP")));
  EXPECT_FALSE(CreateFolder(At("TP")));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "TP"));
  EXPECT_EQ(Slurp(dir_ / "TP"), "not a folder");
}

TEST_F(FilesTest, CreateFolderMakesOneLevelOnly) {
  EXPECT_TRUE(CreateFolder(At("TP")));
  EXPECT_TRUE(fs::is_directory(dir_ / "TP"));

  Put(dir_ / "TP" / "icon.png", "icon");
  EXPECT_FALSE(CreateFolder(At("TP")));
  EXPECT_EQ(Slurp(dir_ / "TP" / "icon.png"), "icon");

  EXPECT_FALSE(CreateFolder(At("a\\b")));
  EXPECT_FALSE(fs::exists(dir_ / "a"));
  EXPECT_TRUE(CreateFolder(At(Gbk("图标"))));
  EXPECT_TRUE(fs::is_directory(dir_ / fs::path(u8"图标")));
  EXPECT_FALSE(CreateFolder(""));
}

TEST_F(FilesTest, WriteReplacesTheWholeFile) {
  Put(dir_ / "a.png", "a much longer old content");
  EXPECT_TRUE(WriteFileBytes(At("a.png"), B("new")));
  EXPECT_EQ(Slurp(dir_ / "a.png"), "new");

  const std::string withZeros("\x89PNG\0\0\r\n\x1A\n", 10);
  EXPECT_TRUE(WriteFileBytes(At("a.png"), {Bytes(), B(withZeros), Bytes(), B("tail")}));
  EXPECT_EQ(Slurp(dir_ / "a.png"), withZeros + "tail");

  EXPECT_TRUE(WriteFileBytes(At("a.png"), Bytes()));
  EXPECT_EQ(fs::file_size(dir_ / "a.png"), 0u);
  EXPECT_TRUE(WriteFileBytes(At("new.png"), Bytes()));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "new.png"));
  // Nothing but the targets is left behind.
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"a.png", "new.png"}));
}

TEST_F(FilesTest, WriteFailsWithoutTouchingAnything) {
  fs::create_directory(dir_ / "TP");
  Put(dir_ / "TP" / "icon.png", "icon");

  EXPECT_FALSE(WriteFileBytes(At("missing\\a.png"), B("x")));
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  EXPECT_FALSE(WriteFileBytes(At("TP"), B("x")));
  EXPECT_TRUE(fs::is_directory(dir_ / "TP"));
  EXPECT_EQ(Slurp(dir_ / "TP" / "icon.png"), "icon");
  EXPECT_FALSE(WriteFileBytes("", B("x")));
  EXPECT_FALSE(WriteFileBytes(At("TP\\"), B("x")));
  // A zero byte would cut the path short and name another file.
  EXPECT_FALSE(WriteFileBytes(At(Text("TP\0.png", 7)), B("x")));
  EXPECT_EQ(Entries(dir_), std::set<std::string>{"TP"});
  EXPECT_EQ(Entries(dir_ / "TP"), std::set<std::string>{"icon.png"});
}

TEST_F(FilesTest, ReadsWholeSmallRegularFilesOnly) {
  std::string content;
  Put(dir_ / "a.ini", std::string("[s]\r\n\x1A\0k=1\r\n", 12));
  EXPECT_EQ(ReadWholeFile(At("a.ini"), 12, content), FileRead::kRead);
  EXPECT_EQ(content, std::string("[s]\r\n\x1A\0k=1\r\n", 12));  // binary: no CR LF or 0x1A rules
  EXPECT_EQ(ReadWholeFile(At("a.ini"), 11, content), FileRead::kUnusable);
  EXPECT_EQ(content, "");
  EXPECT_EQ(ReadWholeFile(At("missing.ini"), 100, content), FileRead::kMissing);
  EXPECT_EQ(ReadWholeFile(At("missing\\a.ini"), 100, content), FileRead::kMissing);
  fs::create_directory(dir_ / "TP");
  EXPECT_EQ(ReadWholeFile(At("TP"), 100, content), FileRead::kUnusable);
  EXPECT_EQ(ReadWholeFile("", 100, content), FileRead::kUnusable);
  EXPECT_EQ(ReadWholeFile(At(Text("a.ini\0x", 7)), 100, content), FileRead::kUnusable);
}

TEST_F(FilesTest, ProgramDirectoryIsTheFolderOfTheProgram) {
  const fs::path started = fs::current_path();
  // The test binary stands in for the program; no other case asks for its directory first.
  Text directory = ProgramDirectory();
  EXPECT_FALSE(directory.empty());
  EXPECT_NE(directory.back(), '\\');
  EXPECT_TRUE(FileExists(directory + "\\test_primitives*"));
  EXPECT_TRUE(fs::equivalent(fs::current_path(), NativePath(directory)));
  EXPECT_EQ(ProgramDirectory(), directory);

  OverrideProgramDirectory(TextPath(dir_));
  EXPECT_EQ(ProgramDirectory(), TextPath(dir_));
  EXPECT_TRUE(fs::equivalent(fs::current_path(), dir_));
  OverrideProgramDirectory(TextPath(started));
}

// The program's folder is wherever the user put it: a folder named in letters GBK has not (a
// Polish or Korean account name, an emoji) holds the configuration file, the icon folder and
// its icons, found again by name, as any other folder does.
TEST_F(FilesTest, TheProgramsFolderMayBeNamedInAnyLetters) {
  using std::chrono::milliseconds;
  // The last one nests: a folder in a folder, a blank, and a character beyond 16 bits.
  const char8_t* names[] = {u8"Łódź", u8"한글", u8"🌤️晴", u8"Łódź/한글 😀"};
  for (const char8_t* name : names) {
    const std::string shown(reinterpret_cast<const char*>(name));
    const fs::path folder = dir_ / fs::path(name);
    fs::create_directories(folder);
    const Text run = TextPath(folder);
    EXPECT_EQ(NativePath(run), folder) << shown;
    EXPECT_TRUE(FileExists(run)) << shown;
    const Text ini = run + "\\Configuration.ini";
    ASSERT_TRUE(WriteProfileText(ini, Gbk("最近关注"), "1", Gbk("岳阳"))) << shown;
    EXPECT_EQ(ReadProfileText(ini, Gbk("最近关注"), "1"), Gbk("岳阳")) << shown;
    EXPECT_TRUE(FileLock(ini + ".lock", milliseconds(0)).Held()) << shown;
    ASSERT_TRUE(CreateFolder(run + "\\TP")) << shown;
    ASSERT_TRUE(WriteFileBytes(run + "\\TP\\qing.PNG", B("icon"))) << shown;
    EXPECT_TRUE(FileExists(run + "\\TP\\qing.PNG")) << shown;
    EXPECT_TRUE(FileExists(run + "\\TP\\q*.PNG")) << shown;
    std::string content;
    EXPECT_EQ(ReadWholeFile(run + "\\TP\\qing.PNG", 100, content), FileRead::kRead) << shown;
    EXPECT_EQ(content, "icon") << shown;
    // On the disk, under the folder's own name.
    EXPECT_EQ(Slurp(folder / "TP" / "qing.PNG"), "icon") << shown;
    EXPECT_EQ(Entries(folder),
              (std::set<std::string>{"Configuration.ini", "Configuration.ini.lock", "TP"}))
        << shown;
  }
}

TEST_F(FilesTest, ALockIsHeldByOneAtATimeAndWaitedForBoundedly) {
  using std::chrono::milliseconds;
  const Text path = At("Configuration.ini.lock");
  {
    const FileLock first(path, milliseconds(0));
    ASSERT_TRUE(first.Held());
    const auto start = std::chrono::steady_clock::now();
    const FileLock second(path, milliseconds(150));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(second.Held());
    EXPECT_GE(waited, milliseconds(150));
    EXPECT_LT(waited, milliseconds(1000));
  }
  EXPECT_TRUE(FileLock(path, milliseconds(0)).Held());
  // Where no lock file can be made there is no lock, and no wait for one.
  EXPECT_FALSE(FileLock(At("missing\\x.lock"), milliseconds(5000)).Held());
  EXPECT_FALSE(FileLock("", milliseconds(0)).Held());
}

}  // namespace
}  // namespace qc
