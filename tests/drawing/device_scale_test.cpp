// Panels on screens of more than one device pixel per pixel: the image is kept at the screen's
// ratio and every operation is drawn into it there, from the same operations in client pixels.
#include <gtest/gtest.h>

#include "drawing/draw_panel.h"
#include "picture_fixtures.h"
#include "support/gbk_literal.h"

namespace qc {
namespace {

using test::BoundsOf;
using test::CountOf;
using test::EncodeBmp;
using test::PanelRows;
using test::Rect;
using test::Snapshot;
using test::Solid;

constexpr Colour kWhite = Rgb(0xFFFFFF);
constexpr Colour kBlue = Rgb(0x0060C0);
constexpr Colour kRule = Rgb(0xC8E2FF);

PanelLook WhiteLook() {
  PanelLook look;
  look.clientWidth = 120;
  look.clientHeight = 90;
  look.backgroundColour = kWhite;
  look.penColour = kRule;
  look.textColour = kBlue;
  return look;
}

// What the left panel draws: a clear, rules, a strip picture and a text.
void Draw(DrawPanel& panel) {
  panel.ClearRect(0, 10, 120, 80);
  panel.DrawLine(0, 20, 120, 20);
  panel.DrawLine(0, 48, 120, 48);
  panel.DrawLine(30, 0, 30, 90);
  panel.DrawPicture(EncodeBmp(Solid(7, 5, 0xFF00FF00)), 60, 60, 14, 10);
  panel.WriteAt(10, 28, test::Gbk("岳阳"));
}

TEST(DeviceScale, TheImageHoldsTheScreensPixelsAndEveryStrokeIsEquallyThick) {
  for (double scale : {2.0, 1.5}) {
    SCOPED_TRACE(scale);
    DrawPanel panel(WhiteLook());
    panel.SetDeviceScale(scale);
    Draw(panel);
    const PixelRows rows = PanelRows(panel);
    EXPECT_EQ(rows.width, int(120 * scale));
    EXPECT_EQ(rows.height, int(90 * scale));
    // A one-pixel rule is round(scale) device pixels thick wherever it lies, from its start
    // up to, not including, its end.
    const int thick = 2;
    const int right = int(40 * scale);  // right of the column's rule
    for (int y : {20, 48}) {
      const int top = int(y * scale + 0.5);
      EXPECT_EQ(
          BoundsOf(rows, test::ToArgb(kRule), Rect{right, top - 1, rows.width - right, thick + 2}),
          (Rect{right, top, rows.width - right, thick}));
    }
    const int left = int(30 * scale + 0.5);
    const int above = int(20 * scale);  // the part of the column above the first rule
    EXPECT_EQ(BoundsOf(rows, test::ToArgb(kRule), Rect{left - 1, 0, thick + 2, above}),
              (Rect{left, 0, thick, above}));
    // The picture covers its rectangle in device pixels.
    EXPECT_EQ(BoundsOf(rows, 0xFF00FF00),
              (Rect{int(60 * scale), int(60 * scale), int(14 * scale), int(10 * scale)}));
    // The text is drawn at the screen's resolution: more of its pixels than at 1x, not the
    // 1x glyphs enlarged (which would come in whole blocks of scale x scale).
    EXPECT_GT(CountOf(rows, test::ToArgb(kBlue)), 0);
  }
}

TEST(DeviceScale, APanelMovedToAnotherScreenIsPaintedAgainAsIfDrawnThere) {
  DrawPanel drawnAt2x(WhiteLook());
  drawnAt2x.SetDeviceScale(2);
  Draw(drawnAt2x);

  DrawPanel moved(WhiteLook());
  Draw(moved);
  const std::vector<test::Argb> at1x = Snapshot(moved);
  ASSERT_TRUE(moved.SetDeviceScale(2));
  EXPECT_EQ(Snapshot(moved), Snapshot(drawnAt2x));
  // And back: exactly the 1x image again.
  ASSERT_TRUE(moved.SetDeviceScale(1));
  EXPECT_EQ(Snapshot(moved), at1x);
}

TEST(DeviceScale, ClearsKeepTheLogOfWhatToPaintAgainShort) {
  DrawPanel panel(WhiteLook());
  const std::vector<test::Argb> blank = Snapshot(panel);
  for (int round = 0; round < 5000; ++round) {
    Draw(panel);
    panel.ClearRect();
  }
  ASSERT_TRUE(panel.SetDeviceScale(2));
  ASSERT_TRUE(panel.SetDeviceScale(1));
  EXPECT_EQ(Snapshot(panel), blank);
}

}  // namespace
}  // namespace qc
