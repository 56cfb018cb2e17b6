// Our profile reader and writer held against the system's own GetPrivateProfileStringA and
// WritePrivateProfileStringA, in the manner of Wine's conformance tests: every row runs on two
// copies of the same file, once through each, and the results must agree. The rows cover what
// the program's Configuration.ini can meet where none of our deliberate mends applies (ours
// refuse writes that would break a line or could not be read back, quote values that a read
// would change, refuse values longer than a read returns, leave files above 16 MiB alone, and
// write through a temporary file). Runs under code page 936, as the program's users have it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "primitives/files_fixture.h"
#include "primitives/native_path.h"
#include "primitives/profile.h"
#include "support/gbk_literal.h"

namespace qc {
namespace {

using test::Gbk;
using test::Put;
using test::Slurp;
namespace fs = std::filesystem;

// The platform's functions take the path in the ANSI code page, which is 936 here.
Text WindowsRead(const Text& file, const Text& section, const Text& key,
                 const std::optional<Text>& fallback) {
  std::vector<char> buffer(kProfileBufferSize);
  const DWORD length =
      GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback ? fallback->c_str() : nullptr,
                               buffer.data(), kProfileBufferSize, file.c_str());
  return Text(buffer.data(), length);
}

bool WindowsWrite(const Text& file, const Text& section, const Text& key, const Text& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str());
}

std::string Shown(const std::string& bytes) {
  std::string shown;
  for (unsigned char c : test::Utf8(bytes)) {
    if (c == '\r')
      shown += "\\r";
    else if (c == '\n')
      shown += "\\n";
    else
      shown += static_cast<char>(c);
  }
  return shown.size() > 300 ? shown.substr(0, 300) + "..." : shown;
}

// A file as the platform's reader sees it: each section, then each of its keys with its value,
// one per line.
std::string Contents(const Text& file) {
  std::vector<char> names(1 << 16);
  const DWORD namesLength =
      GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()), file.c_str());
  std::string listing;
  for (const char* section = names.data(); section < names.data() + namesLength && *section;
       section += std::strlen(section) + 1) {
    listing += "[" + std::string(section) + "]\n";
    std::vector<char> keys(1 << 16);
    const DWORD keysLength = GetPrivateProfileStringA(
        section, nullptr, "", keys.data(), static_cast<DWORD>(keys.size()), file.c_str());
    for (const char* key = keys.data(); key < keys.data() + keysLength && *key;
         key += std::strlen(key) + 1)
      listing += std::string(key) + "=" + WindowsRead(file, section, key, std::nullopt) + "\n";
  }
  return listing;
}

class ProfileVersusWindowsTest : public test::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    ASSERT_EQ(GetACP(), 936u) << "the comparison needs code page 936 (LANG=zh_CN.UTF-8)";
  }
  // A copy of the file for each side; nullopt leaves the file missing.
  std::pair<Text, Text> Copies(const std::optional<std::string>& content) {
    const std::string name = "p" + std::to_string(counter_++);
    if (content) {
      Put(dir_ / (name + "-ours.ini"), *content);
      Put(dir_ / (name + "-windows.ini"), *content);
    }
    return {At(name + "-ours.ini"), At(name + "-windows.ini")};
  }
  int counter_ = 0;
};

const std::string kHandEdited =
    "; 晴窗的配置\r\n"
    "\r\n"
    "[关注数]\r\n"
    "  A = 3   ; 城市数\r\n"
    "\r\n"
    "[最近关注]\r\n"
    "1=岳阳\r\n"
    " 2 = 长沙 \t\r\n"
    "3=\"北京\"\r\n"
    "4='武汉'\r\n"
    "5=\"\"重庆\"\"\r\n"
    "6=\"上海\r\n"
    "7=\r\n"
    "8\r\n"
    ";9=注释\r\n"
    "10 =a=b\r\n"
    "\r\n"
    "[最近关注]\r\n"
    "9=重复的节\r\n"
    "1=第二个节\r\n"
    "[Latin]\r\n"
    "Key=first\r\n"
    "KEY=second\r\n"
    "[  空白  ]\r\n"
    "k=v\r\n"
    "[丄]\r\n"
    "A=2\r\n";

std::string WithLf(std::string text) {
  std::string out;
  for (char c : text) {
    if (c != '\r')
      out += c;
  }
  return out;
}

struct ReadRow {
  const char* rule;
  const char* section;
  const char* key;
  std::optional<const char*> fallback;
};

const ReadRow kReads[] = {
    {"GBK section, blanks around key and value, comment kept in the value", "关注数", "A", {}},
    {"key case", "关注数", "a", {}},
    {"plain value", "最近关注", "1", {}},
    {"blanks around names and values", "最近关注", "2", {}},
    {"double quotes", "最近关注", "3", {}},
    {"single quotes", "最近关注", "4", {}},
    {"doubled quotes", "最近关注", "5", {}},
    {"an unpaired quote", "最近关注", "6", {}},
    {"empty value", "最近关注", "7", "默认"},
    {"a line without =", "最近关注", "8", "默认"},
    {"a key only in the duplicate section", "最近关注", "9", "默认"},
    {"a comment line is no key", "最近关注", ";9", "默认"},
    {"= in a value", "最近关注", "10", {}},
    {"duplicate keys", "Latin", "KEY", {}},
    {"section case", "lATIN", "key", {}},
    {"blanks inside the brackets", "空白", "k", {}},
    {"blanks before the asked names", " 最近关注", " 1", {}},
    {"GBK trail bytes are not letters", "乤", "A", "默认"},
    {"a GBK character matched whole", "丄", "a", {}},
    {"missing key", "最近关注", "99", {}},
    {"missing key with a default", "最近关注", "99", "默认"},
    {"trailing blanks of the default", "最近关注", "99", "默认  "},
    {"missing section", "其他", "1", "默认"},
};

TEST_F(ProfileVersusWindowsTest, ReadsAgree) {
  const std::optional<std::string> files[] = {Gbk(kHandEdited), WithLf(Gbk(kHandEdited)),
                                              std::nullopt};
  const char* fileNames[] = {"CR LF", "LF", "missing file"};
  for (int f = 0; f < 3; ++f) {
    const auto [ours, windows] = Copies(files[f]);
    for (const ReadRow& row : kReads) {
      const std::optional<Text> fallback =
          row.fallback ? std::optional<Text>(Gbk(*row.fallback)) : std::nullopt;
      EXPECT_EQ(Shown(ReadProfileText(ours, Gbk(row.section), Gbk(row.key), fallback)),
                Shown(WindowsRead(windows, Gbk(row.section), Gbk(row.key), fallback)))
          << fileNames[f] << ": " << row.rule;
    }
  }
}

TEST_F(ProfileVersusWindowsTest, LongValuesAgree) {
  const std::string fits(10239, 'x');
  const std::string content = "[s]\r\nfits=" + fits + "\r\nlong=" + fits +
                              "yz\r\nhalf=" + std::string(10238, 'x') + Gbk("岳") + "\r\n";
  const auto [ours, windows] = Copies(content);
  EXPECT_TRUE(ReadProfileText(ours, "s", "fits") == WindowsRead(windows, "s", "fits", {}));
  EXPECT_TRUE(ReadProfileText(ours, "s", "long") == WindowsRead(windows, "s", "long", {}));
  // Our one deliberate difference in reads: where the buffer ends inside a two-byte character,
  // the platform returns its lead byte alone and ours drops the whole character, so that no
  // text of the program ends in half a character.
  const Text half = WindowsRead(windows, "s", "half", {});
  ASSERT_EQ(half.size(), 10239u);
  EXPECT_TRUE(ReadProfileText(ours, "s", "half") == half.substr(0, 10238));
}

struct WriteRow {
  const char* rule;
  std::optional<const char*> before;
  const char* section;
  const char* key;
  const char* value;
};

const WriteRow kWrites[] = {
    {"a missing file is created", {}, "最近关注", "1", "岳阳"},
    {"an empty file", "", "最近关注", "1", "岳阳"},
    {"replaced in place", "[关注数]\r\nA=1\r\n[最近关注]\r\n1=岳阳", "关注数", "A", "2"},
    {"appended to a last line without a break", "[关注数]\r\nA=1\r\n[最近关注]\r\n1=岳阳",
     "最近关注", "2", "北京"},
    {"LF line ends", "[s]\nk=old\nz=1\n", "s", "k", "new"},
    {"LF line ends, new key", "[s]\nk=old\n", "s", "n", "1"},
    {"names in another case", "[Sec]\r\nKey=1\r\n", "sEC", "KEY", "2"},
    {"blanks around the old value", "[s]\r\n  k\t= old \r\n", "s", "k", "new"},
    {"the first of duplicate keys", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "9"},
    {"the first of duplicate sections", "[s]\r\n[t]\r\n[s]\r\nk=2\r\n", "s", "k", "9"},
    {"empty value keeps the key", "[s]\r\nk=old\r\n", "s", "k", ""},
    {"appended after the section's last key", "[a]\r\nx=1\r\n\r\n; b\r\n[b]\r\ny=2\r\n", "a", "z",
     "3"},
    {"a section without keys", "[a]\r\n[b]\r\n", "a", "x", "1"},
    {"a new section", "[a]\r\nx=1\r\n", "b", "y", "2"},
    {"keys above every section", "k=1\r\n", "s", "k", "2"},
    {"a commented-out key", "[s]\r\n;k=1\r\n", "s", "k", "2"},
    {"comments and blank lines elsewhere", "; 注释\r\n\r\n[s]\r\nk=1\r\n\r\n; 尾\r\n", "s", "k",
     "2"},
    {"GBK names and values", "[关注数]\r\nA=1\r\n", "最近关注", "城市", "乌鲁木齐"},
    {"the longest value a read returns", "[s]\r\n", "s", "k", nullptr},
};

TEST_F(ProfileVersusWindowsTest, WritesAgree) {
  for (const WriteRow& row : kWrites) {
    const std::optional<std::string> before =
        row.before ? std::optional<std::string>(Gbk(*row.before)) : std::nullopt;
    const auto [ours, windows] = Copies(before);
    const Text value = row.value != nullptr ? Gbk(row.value) : Text(10239, 'v');
    EXPECT_EQ(WriteProfileText(ours, Gbk(row.section), Gbk(row.key), value),
              WindowsWrite(windows, Gbk(row.section), Gbk(row.key), value))
        << row.rule;
    // The platform rewrites the whole file in its own layout (CR LF everywhere, no blank lines,
    // no blanks around "="); ours keeps every line it does not change byte for byte. What
    // counts is what a reader finds: every section, key and value, in order.
    EXPECT_EQ(Shown(Contents(ours)), Shown(Contents(windows))) << row.rule;
    // Each side reads back what the other wrote.
    EXPECT_EQ(ReadProfileText(windows, Gbk(row.section), Gbk(row.key)), value) << row.rule;
    EXPECT_EQ(WindowsRead(ours, Gbk(row.section), Gbk(row.key), std::nullopt), value) << row.rule;
  }
}

}  // namespace
}  // namespace qc
