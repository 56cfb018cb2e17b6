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
  // U+00E9 and U+20AC are not GBK; U+1F600 is a surrogate pair and still one character.
  EXPECT_EQ(GbkFromWide(L"a\u00e9b\u20acc\U0001F600d"), "a?b?c?d");
}

TEST(GbkWide, StrayBytesShowAsReplacementCharactersAndTheRestSurvives) {
  // A lone lead byte before ASCII, and a lead byte at the end.
  EXPECT_EQ(WideFromGbk(std::string("\x81"
                                    "A",
                                    2)),
            L"\uFFFDA");
  EXPECT_EQ(WideFromGbk(std::string("x\xD4", 2)), L"x\uFFFD");
}

TEST(GbkWide, Utf8ForTheProbesCommandLine) {
  EXPECT_EQ(WideFromUtf8("type=北京"), L"type=北京");
  EXPECT_EQ(Utf8FromWide(L"长沙"), "长沙");
}

}  // namespace
}  // namespace qc::win32
