// The file functions on Windows: code page 936 names whatever the ANSI code page is (GB 18030
// for the characters it has not), names that compare without regard to case, file attributes,
// files held open by others, and writers that no longer run.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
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

TEST(NativePathTest, ConvertsGbkThroughCodePage936AndTheRestThroughGb18030) {
  struct Row {
    const char* rule;
    Text text;
    std::wstring native;
  };
  const Row rows[] = {
      {"separators stay", "C:\\work\\run", L"C:\\work\\run"},
      {"GBK names become UTF-16", Gbk("C:\\run\\最近关注.ini"), L"C:\\run\\最近关注.ini"},
      {"a trail byte 0x5C is no separator", Gbk("\\run\\乗.png"), L"\\run\\乗.png"},
      {"0x80 is the euro sign of code page 936", "\x80", L"\u20AC"},
      {"a letter GBK has not takes its four-byte code",
       "\\\x81\x30\x91\x39\xA8\xAE"
       "d\x81\x30\x97\x32",
       L"\\\u0141\u00F3d\u017A"},
      {"Hangul too", "\x83\x36\x84\x33\x82\x38\x84\x37", L"\uD55C\uAE00"},
      {"the plane's last character", "\x84\x31\xA4\x39", L"\uFFFF"},
      {"a character beyond 16 bits is a surrogate pair", "\x94\x39\xFC\x36", L"\U0001F600"},
      {"the last character of all", "\xE3\x32\x9A\x35", L"\U0010FFFF"},
      {"a byte that starts no character is kept", "a\xFF", L"a\uF7FF"},
      {"a lead byte without its trail byte is kept",
       "\x81"
       "0\xB0",
       L"\uF781"
       "0\uF7B0"},
      {"a four-byte code past the plane's last is kept", "\x84\x31\xA5\x30",
       L"\uF784"
       L"1\uF7A5"
       L"0"},
      {"a four-byte code past the last character is kept", "\xE3\x32\x9A\x36",
       L"\uF7E3"
       L"2\uF79A"
       L"6"},
      {"the empty path", "", L""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(NativePath(row.text).native(), row.native) << row.rule;
    EXPECT_EQ(TextPath(fs::path(row.native)), row.text) << row.rule;
  }
  EXPECT_EQ(NativePath("a/b").native(), L"a\\b");
  // Only a lone half of a surrogate pair, which no character set holds, has no code.
  EXPECT_EQ(TextPath(fs::path(std::wstring{L'a', 0xD83D, L'b', 0xDE00})), "a?b?");
}

// Every character a name can hold comes back, however the user named the folder.
TEST(NativePathTest, EveryCharacterSurvivesTheRoundTrip) {
  const auto survives = [](char32_t c) {
    std::wstring name;
    if (c < 0x10000) {
      name = std::wstring(1, static_cast<wchar_t>(c));
    } else {
      name = {static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)),
              static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
    }
    const Text text = TextPath(fs::path(name));
    return text.find('?') == Text::npos && NativePath(text).native() == name;
  };
  for (char32_t c = 1; c < 0x10000; ++c) {
    // The surrogates pair up below; U+F780..U+F7FF stand for bytes no character carries.
    if ((c >= 0xD800 && c <= 0xDFFF) || (c >= 0xF780 && c <= 0xF7FF) || c == '/' || c == '?')
      continue;
    ASSERT_TRUE(survives(c)) << std::hex << static_cast<std::uint32_t>(c);
  }
  for (char32_t c = 0x10000; c <= 0x10FFFF; c += 0x101)
    ASSERT_TRUE(survives(c)) << std::hex << static_cast<std::uint32_t>(c);
  ASSERT_TRUE(survives(0x10FFFF));
}

// TP\duoyun.PNG and TP\DUOYUN.png are one file: the icon cache finds it, and a write replaces
// it rather than adding a second one.
TEST_F(FilesTest, NamesCompareWithoutRegardToCase) {
  fs::create_directory(dir_ / "TP");
  Put(dir_ / "TP" / "duoyun.PNG", "old");
  EXPECT_TRUE(FileExists(At("tp")));
  EXPECT_TRUE(FileExists(At("TP\\DUOYUN.png")));
  EXPECT_TRUE(FileExists(At("tp\\Duoyun.*")));
  EXPECT_TRUE(FileExists(At("tp\\??????.png")));
  EXPECT_FALSE(CreateFolder(At("tp")));
  EXPECT_TRUE(WriteFileBytes(At("TP\\DUOYUN.png"), B("new")));
  EXPECT_EQ(Entries(dir_ / "TP").size(), 1u);
  EXPECT_EQ(Slurp(dir_ / "TP" / "duoyun.png"), "new");
}

TEST_F(FilesTest, ReadOnlyFilesAreNotReplaced) {
  Put(dir_ / "a.png", "old");
  const fs::path file = dir_ / "a.png";
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(WriteFileBytes(At("a.png"), B("new")));
  EXPECT_EQ(Slurp(file), "old");
  EXPECT_EQ(Entries(dir_), std::set<std::string>{"a.png"});
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FilesTest, WriteKeepsTheAttributesOfTheFileItReplaces) {
  Put(dir_ / "Configuration.ini", "old");
  const fs::path file = dir_ / "Configuration.ini";
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(WriteFileBytes(At("Configuration.ini"), B("new")));
  EXPECT_EQ(Slurp(file), "new");
  EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

// Another program holding the file open without sharing: the write fails as a whole, and the
// old file stays as it was.
TEST_F(FilesTest, AFileHeldOpenByAnotherKeepsItsContent) {
  Put(dir_ / "Configuration.ini", "old content");
  const fs::path file = dir_ / "Configuration.ini";
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const bool written = WriteFileBytes(At("Configuration.ini"), B("new"));
  CloseHandle(held);
  EXPECT_FALSE(written);
  EXPECT_EQ(Slurp(file), "old content");
  EXPECT_EQ(Entries(dir_), std::set<std::string>{"Configuration.ini"});
}

// Starts a Unix program beside the test: Wine starts one as it starts any program. The means of
// the cases below that Wine's own functions lack (a link, a folder's permission bits). Wine
// gives no handle to wait for it, so the caller waits for its effect.
bool StartUnix(const std::wstring& program, const std::wstring& arguments) {
  std::wstring command = program + L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW((L"Z:" + program).c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &process))
    return false;
  if (process.hThread != nullptr)
    CloseHandle(process.hThread);
  if (process.hProcess != nullptr)
    CloseHandle(process.hProcess);
  return true;
}

// Whether done() comes true within ten seconds.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 1000 && !done(); ++i)
    Sleep(10);
  return done();
}

// The Unix name of a file under Wine; empty elsewhere.
std::wstring UnixName(const fs::path& path) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* name = toUnix == nullptr ? nullptr : toUnix(path.c_str());
  if (name == nullptr)
    return std::wstring();
  const std::wstring wide = fs::path(std::string(name)).wstring();
  HeapFree(GetProcessHeap(), 0, name);
  return wide;
}

// A symbolic link to target (relative to the link's folder, "/"-separated, no blanks). Wine's
// CreateSymbolicLinkW reports success and makes nothing; there the Unix link stands in, which
// Wine follows as Windows follows its own. True when the link leads to something.
bool MakeLink(const std::string& target, const fs::path& link) {
  std::wstring windowsTarget = fs::path(target).wstring();
  std::replace(windowsTarget.begin(), windowsTarget.end(), L'/', L'\\');
  if (CreateSymbolicLinkW(link.c_str(), windowsTarget.c_str(),
                          SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
      GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES)
    return true;
  const std::wstring unixLink = UnixName(link);
  return !unixLink.empty() &&
         StartUnix(L"/bin/ln", L"-s " + fs::path(target).wstring() + L" " + unixLink) &&
         Eventually([&] { return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

// A link in the file's place stays a link: the file it leads to gets the bytes, replaced whole
// beside itself.
TEST_F(FilesTest, WritesGoThroughALink) {
  fs::create_directory(dir_ / "real");
  Put(dir_ / "real" / "settings.ini", "old");
  ASSERT_TRUE(MakeLink("real/settings.ini", dir_ / "middle.ini"));
  ASSERT_TRUE(MakeLink("middle.ini", dir_ / "Configuration.ini"));
  ASSERT_EQ(Slurp(dir_ / "Configuration.ini"), "old");
  ASSERT_TRUE(WriteFileBytes(At("Configuration.ini"), B("new")));
  EXPECT_EQ(Slurp(dir_ / "real" / "settings.ini"), "new");
  EXPECT_EQ(Entries(dir_ / "real"), std::set<std::string>{"settings.ini"});
  // The links are still there: the target written again through them is seen through them.
  Put(dir_ / "real" / "settings.ini", "changed");
  EXPECT_EQ(Slurp(dir_ / "Configuration.ini"), "changed");
  EXPECT_EQ(Slurp(dir_ / "middle.ini"), "changed");
  // Removed while they lead somewhere: a link that leads nowhere is a name Wine lists but
  // cannot remove, and the folder's clean-up would wait on it for ever.
  ASSERT_TRUE(StartUnix(
      L"/bin/rm", UnixName(dir_ / "Configuration.ini") + L" " + UnixName(dir_ / "middle.ini")));
  EXPECT_TRUE(Eventually([&] { return Entries(dir_) == std::set<std::string>{"real"}; }));
}

// A folder the user may not write: nothing new can be made in it, but a file the user may write
// is still rewritten, in place, since no temporary file can stand beside it. Under Wine the
// folder is closed by its Unix permission bits, which bind every user but the superuser.
TEST_F(FilesTest, AReadOnlyFolderKeepsItsWritableFilesWritable) {
  Put(dir_ / "Configuration.ini", "a much longer old content");
  Put(dir_ / "locked.ini", "old");
  ASSERT_TRUE(SetFileAttributesW((dir_ / "locked.ini").c_str(), FILE_ATTRIBUTE_READONLY));
  const std::wstring folder = UnixName(dir_);
  ASSERT_FALSE(folder.empty()) << "not under Wine";
  // Wine marks a folder without write permission read-only.
  const auto folderMarked = [&] {
    return (GetFileAttributesW(dir_.c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
  };
  ASSERT_TRUE(StartUnix(L"/bin/chmod", L"555 " + folder) && Eventually(folderMarked));
  const bool closed = !WriteFileBytes(At("probe.png"), B("x"));
  if (closed) {
    EXPECT_TRUE(WriteFileBytes(At("Configuration.ini"), B("new")));
    EXPECT_FALSE(CreateFolder(At("TP")));
    EXPECT_FALSE(WriteFileBytes(At("locked.ini"), B("new")));
  }
  StartUnix(L"/bin/chmod", L"755 " + folder);
  EXPECT_TRUE(Eventually([&] { return !folderMarked(); }));
  SetFileAttributesW((dir_ / "locked.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!closed)
    GTEST_SKIP() << "the folder's permission bits do not bind this user (the superuser)";
  EXPECT_EQ(Slurp(dir_ / "Configuration.ini"), "new");
  EXPECT_EQ(Slurp(dir_ / "locked.ini"), "old");
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"Configuration.ini", "locked.ini"}));
}

// The id of a process that has certainly ended: this test program, started with no test to run.
DWORD EndedProcessId() {
  std::wstring program(32768, L'\0');
  program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
  std::wstring command = L"\"" + program + L"\" --gtest_filter=NoSuchTest";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                      nullptr, nullptr, &startup, &process))
    return 0;
  WaitForSingleObject(process.hProcess, 60000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return process.dwProcessId;
}

TEST_F(FilesTest, AbandonedWritesOfDeadWritersAreRemovedAndNothingElse) {
  const DWORD ended = EndedProcessId();
  ASSERT_NE(ended, 0u);
  const std::string dead = std::to_string(ended);
  const std::string alive = std::to_string(GetCurrentProcessId());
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
  fs::create_directory(dir_ / (".TP.PNG.tmp-" + dead + "-1"));  // a folder is never removed
  const auto ours = [](const Text& name) {
    return name == "Configuration.ini" || name.ends_with("PNG");
  };
  RemoveAbandonedWrites(TextPath(dir_), ours);
  std::set<std::string> left(names.begin() + 3, names.end());
  left.insert(".TP.PNG.tmp-" + dead + "-1");
  EXPECT_EQ(Entries(dir_), left);
  RemoveAbandonedWrites("", ours);
  RemoveAbandonedWrites(At("missing"), ours);
  // The target's name is matched in GBK, as the program names its files.
  const std::string gbkTemporary = "." + Gbk("晴.PNG") + ".tmp-" + dead + "-2";
  ASSERT_TRUE(WriteFileBytes(At(gbkTemporary), B("x")));
  RemoveAbandonedWrites(TextPath(dir_), [](const Text& name) { return name == Gbk("晴.PNG"); });
  EXPECT_FALSE(FileExists(At(gbkTemporary)));
  EXPECT_EQ(Entries(dir_), left);
  // What the writer leaves is known again: a long name's temporary file is named by its end.
  Put(dir_ / longName, "icon");
  EXPECT_TRUE(WriteFileBytes(At(longName), B("new")));
  EXPECT_EQ(Slurp(dir_ / longName), "new");
}

}  // namespace
}  // namespace qc
