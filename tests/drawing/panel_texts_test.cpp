// The texts a panel tells assistive technology about: what was written and not cleared since.
#include <gtest/gtest.h>

#include "drawing/draw_panel.h"

namespace qc {
namespace {

PanelLook Client300x200() {
  PanelLook look;
  look.clientWidth = 300;
  look.clientHeight = 200;
  return look;
}

TEST(PanelTexts, ShowsWhatIsWrittenUntilAClearCoversItsCorner) {
  DrawPanel panel(Client300x200());
  panel.WriteAt(150, 5, "night");
  panel.WriteAt(10, 5, "day");
  panel.WriteAt(10, 40, "two\r\nlines");
  panel.WriteAt(300, 10, "right of the client");
  panel.WriteAt(10, -3, "above the client");
  panel.WriteAt(20, 60, "");
  EXPECT_EQ(panel.Texts().Description(), "day\nnight\ntwo  lines");
  // A clear that covers a text's corner takes it; one that only overlaps its glyphs does not.
  panel.ClearRect(0, 30, 300, 180);
  panel.WriteAt(10, 40, "new");
  panel.ClearRect(140, 0, 5, 20);
  EXPECT_EQ(panel.Texts().InReadingOrder(), (std::vector<Text>{"day", "night", "new"}));
  // Written again at the same corner, a text replaces the old one.
  panel.WriteAt(10, 5, "today");
  EXPECT_EQ(panel.Texts().Description(), "today\nnight\nnew");
  panel.ClearRect();
  EXPECT_EQ(panel.Texts().Description(), "");
}

TEST(PanelTexts, AHostilePageCannotGrowTheListWithoutBound) {
  DrawPanel panel(Client300x200());
  for (int i = 0; i < 20000; ++i)
    panel.WriteAt(i % 300, (i / 300) % 200, "x");
  EXPECT_LE(panel.Texts().Entries().size(), 4096u);
}

}  // namespace
}  // namespace qc
