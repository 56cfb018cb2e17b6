/*
 * Checks LogFontOf, which turns a FontRecord into a Win32 LOGFONTW: face, em height, weight,
 * character set, angle and styles.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "drawing/draw_panel_gdi.h"
#include "drawing/font_record.h"
#include "support/gbk_literal.h"

namespace qc {
namespace {

using test::Gbk;

// A negative lfHeight asks GDI for a character (em) height. At 96 dpi, 12 points gives 12 * 96 /
// 72 = 16, and 8 points gives 10.67, rounded to 11. A size of 0 or below gives 0, the system's
// choice, and a huge size stops at 1024. Bold 1 gives FW_BOLD, otherwise FW_DONTCARE. An empty
// face becomes Song.
TEST(FontRecord, BecomesALogicalFontAtItsEmHeight) {
  struct Row {
    const char* rule;
    FontRecord record;
    std::u16string face;
    LONG height, weight;
  };
  auto record = [](int size, int bold, const Text& face) {
    FontRecord font;
    font.size = size;
    font.bold = bold;
    font.face = face;
    return font;
  };
  const Row rows[] = {
      {"the program's font", record(12, 1, Gbk("宋体")), u"宋体", -16, FW_BOLD},
      {"the small label", record(8, 1, Gbk("宋体")), u"宋体", -11, FW_BOLD},
      {"size 0: the system's height", record(0, 0, Gbk("宋体")), u"宋体", 0, FW_DONTCARE},
      {"a negative size counts as 0", record(-5, 0, Gbk("宋体")), u"宋体", 0, FW_DONTCARE},
      {"no face: Song", record(12, 0, ""), u"宋体", -16, FW_DONTCARE},
      {"another face is kept", record(9, 0, Gbk("黑体")), u"黑体", -12, FW_DONTCARE},
      {"an absurd size is bounded", record(1 << 30, 0, "Arial"), u"Arial", -1024, FW_DONTCARE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    const LOGFONTW font = LogFontOf(row.record);
    // lfFaceName is an array of 16-bit WCHARs, the same width as char16_t on Windows, so it reads
    // as a u16string.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(font.lfFaceName)), row.face);
    EXPECT_EQ(font.lfHeight, row.height);
    EXPECT_EQ(font.lfWeight, row.weight);
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
  }
}

// The angle, in tenths of a degree, goes to both escapement and orientation, and any nonzero style
// flag, such as underline 7, turns that style on.
TEST(FontRecord, CarriesItsAngleAndStyles) {
  FontRecord record;
  record.angle = 450;
  record.italic = 1;
  record.underline = 7;
  record.strikeOut = 0;
  const LOGFONTW font = LogFontOf(record);
  EXPECT_EQ(font.lfEscapement, 450);
  EXPECT_EQ(font.lfOrientation, 450);
  EXPECT_TRUE(font.lfItalic);
  EXPECT_TRUE(font.lfUnderline);
  EXPECT_FALSE(font.lfStrikeOut);
}

}  // namespace
}  // namespace qc
