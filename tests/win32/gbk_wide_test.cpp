// GBK and UTF-16 at the window's edge: the same bytes whatever the system's ANSI code page.
#include <gtest/gtest.h>

#include "support/gbk_literal.h"
#include "win32/gbk_wide.h"

namespace qc::win32 {
namespace {

using test::Gbk;

TEST(GbkWide, CrossesThroughCodePage936WhateverTheSystemUses) {
  struct Case {
    const char* rule;
    Text gbk;
    std::wstring wide;
  };
  const Case cases[] = {
      {"ascii", "Beijing 1", L"Beijing 1"},
      {"city with province", Gbk("岳阳(湖南)"), L"岳阳(湖南)"},
      {"full-width punctuation", Gbk("湿度：65％"), L"湿度：65％"},
      {"the caption's credit", Gbk("开窗见晴，天气一目了然"), L"开窗见晴，天气一目了然"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideFromGbk(c.gbk), c.wide) << c.rule;
    EXPECT_EQ(GbkFromWide(c.wide), c.gbk) << c.rule;
  }
}

TEST(GbkWide, WhatGbkCannotHoldBecomesOneQuestionMarkEach) {
  // Hangul and Thai are not in GBK (pinyin letters such as U+00E9 are); U+1F600 is a surrogate
  // pair and still one character.
  EXPECT_EQ(GbkFromWide(L"a\uac00b\u0e01c\U0001F600d"), "a?b?c?d");
  EXPECT_EQ(GbkFromWide(L"l\u00fc"), "l\xA8\xB9");
}

TEST(GbkWide, StrayBytesShowAsReplacementCharactersAndTheRestSurvives) {
  // A lead byte before a byte that cannot follow it, and a lead byte at the end.
  EXPECT_EQ(WideFromGbk(std::string("\x81 A", 3)), L"\uFFFD A");
  EXPECT_EQ(WideFromGbk(std::string("x\xD4", 2)), L"x\uFFFD");
}

TEST(GbkWide, Utf8ForTheProbesCommandLine) {
  EXPECT_EQ(WideFromUtf8("type=北京"), L"type=北京");
  EXPECT_EQ(Utf8FromWide(L"长沙"), "长沙");
}

}  // namespace
}  // namespace qc::win32
