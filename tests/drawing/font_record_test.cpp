/*
 * Checks the platform-independent font rules: which face a FontRecord resolves to, how its point
 * size becomes a pixel height, and that a negative size draws exactly like size 0.
 */
#include <gtest/gtest.h>

#include "drawing/draw_panel.h"
#include "drawing/font_record.h"
#include "picture_fixtures.h"
#include "support/gbk_literal.h"

namespace qc {
namespace {

using test::Gbk;

FontRecord WithFace(const Text& face) {
  FontRecord font;
  font.face = face;
  return font;
}

// 31 bytes fit and 32 do not, matching the 32-character face field of a LOGFONT, which includes
// the terminator. A zero byte ends the name, and an empty result falls back to Song.
TEST(FontRecord, AnAbsentOrOverlongFaceBecomesSong) {
  const Text song = Gbk("宋体");
  struct Row {
    const char* rule;
    Text face, effective;
  };
  const Row rows[] = {
      {"absent", "", song},
      {"another face is kept", Gbk("黑体"), Gbk("黑体")},
      {"31 bytes still fit", std::string(31, 'a'), std::string(31, 'a')},
      {"32 bytes do not", std::string(32, 'a'), song},
      {"a zero byte ends the name", std::string("Arial\0Bold", 10), "Arial"},
      {"nothing before a zero byte", std::string("\0x", 2), song},
  };
  for (const Row& row : rows)
    EXPECT_EQ(EffectiveFace(WithFace(row.face)), row.effective) << row.rule;
}

// Height is size * dpi / 72, rounded to nearest: 8 at 96 gives 10.67, or 11; 10 gives 13.33, or
// 13; 12 at 120 dpi gives 20. Sizes below 1 give 0.
TEST(FontRecord, CharacterHeightIsThePointSizeAtTheScreenResolutionRoundedAsMulDiv) {
  struct Row {
    int size, dpi, height;
  };
  const Row rows[] = {{12, 96, 16},  {8, 96, 11}, {9, 96, 12}, {10, 96, 13},
                      {12, 120, 20}, {1, 96, 1},  {0, 96, 0},  {-5, 96, 0}};
  for (const Row& row : rows) {
    FontRecord font;
    font.size = row.size;
    EXPECT_EQ(CharacterHeight(font, row.dpi), row.height) << row.size << " pt at " << row.dpi;
  }
}

// Compares whole snapshots, so size -5 must match size 0 pixel for pixel, while 12 must differ,
// which shows that size does affect the drawing.
TEST(FontRecord, ANegativeSizeDrawsLikeSizeZero) {
  auto draw = [](int size) {
    PanelLook look;
    look.clientWidth = 60;
    look.clientHeight = 30;
    look.backgroundColour = 0;
    DrawPanel panel(look);
    FontRecord font = WithFace(Gbk("宋体"));
    font.size = size;
    panel.SetFont(font);
    panel.SetTextColour(0xFFFFFF);
    panel.WriteAt(2, 2, Gbk("天气晴"));
    return test::Snapshot(panel);
  };
  const std::vector<test::Argb> zero = draw(0);
  EXPECT_EQ(draw(-5), zero);
  EXPECT_NE(draw(12), zero);
}

}  // namespace
}  // namespace qc
