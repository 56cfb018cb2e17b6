/*
 * Checks that GbkToUtf16 decodes GBK bytes to UTF-16, putting U+FFFD where a byte can begin no
 * character.
 */
#include <string>

#include <gtest/gtest.h>

#include "drawing/gbk_to_unicode.h"

namespace qc {
namespace {

// A lead byte not followed by a valid trail byte yields one U+FFFD, and the following byte is
// decoded on its own. So "\x81 x" keeps its space and x, and a lead byte at the end becomes
// U+FFFD.
TEST(GbkToUtf16, ConvertsEveryByteSequenceReplacingWhatStartsNoCharacter) {
  struct Row {
    const char* rule;
    std::string gbk;
    std::u16string utf16;
  };
  const Row rows[] = {
      {"empty", "", u""},
      {"ASCII", "Ab 1\r\n", u"Ab 1\r\n"},
      {"two-byte characters", "\xCB\xCE\xCC\xE5", u"宋体"},
      {"a mixture", "12\xA1\xE6 \xB1\xB1\xBE\xA9", u"12℃ 北京"},
      {"the euro sign's single byte", "\x80", u"€"},
      {"a lead byte before ASCII keeps the ASCII", "\x81 x", u"\uFFFD x"},
      {"a lead byte at the end", "a\xB1", u"a\uFFFD"},
      {"a byte no character starts with", "\xFF\xCB\xCE", u"\uFFFD宋"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(GbkToUtf16(row.gbk), row.utf16) << row.rule;
}

}  // namespace
}  // namespace qc
