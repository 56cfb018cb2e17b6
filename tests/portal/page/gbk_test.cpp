// The portal's GBK conversion, held to the same rows on both platforms: glibc iconv on Linux,
// code page 936 under Wine. A page built on one must be the bytes of a page built on the other.
#include "portal/page/gbk.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qc::portal {
namespace {

TEST(Gbk, TurnsThePagesTextsIntoGbkAndBack) {
  struct Row {
    const char* rule;
    const char* utf8;
    const char* gbk;
  };
  const Row rows[] = {
      {"ASCII stays as it is", "city=abc 12:30", "city=abc 12:30"},
      {"Chinese characters take two bytes", "晴窗岳阳", "\xC7\xE7\xB4\xB0\xD4\xC0\xD1\xF4"},
      {"the degree sign of the temperatures", "8℃", "8\xA1\xE6"},
      {"full-width brackets and punctuation", "北京（东城）；",
       "\xB1\xB1\xBE\xA9\xA3\xA8\xB6\xAB\xB3\xC7\xA3\xA9\xA3\xBB"},
      {"the middle dot", "·", "\xA1\xA4"},
      {"nothing", "", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ToGbk(row.utf8), row.gbk) << row.rule;
    EXPECT_EQ(FromGbk(row.gbk), std::optional<std::string>(row.utf8)) << row.rule;
  }
}

TEST(Gbk, RefusesWhatItCannotConvert) {
  struct Row {
    const char* rule;
    const char* utf8;
  };
  const Row outsideGbk[] = {
      {"an emoji", "晴\xF0\x9F\x98\x80"},
      {"a Korean syllable", "\xED\x95\x9C"},
      {"bytes that are not UTF-8", "\xC3("},
  };
  for (const Row& row : outsideGbk)
    EXPECT_THROW(ToGbk(row.utf8), std::invalid_argument) << row.rule;

  const Row notGbk[] = {
      {"a lead byte without its trail byte", "\xC7\xE7\xB4"},
      {"a lead byte followed by a space", "\xC7 "},
  };
  for (const Row& row : notGbk)
    EXPECT_FALSE(FromGbk(row.utf8)) << row.rule;
}

}  // namespace
}  // namespace qc::portal
