// The panel's DIB as the Win32 window sees it: read through the panel's DC with GDI, the way a
// repaint copies it, rather than through the drawing layer's own pixel rows.
#include <windows.h>

#include <gtest/gtest.h>

#include "drawing/draw_panel_gdi.h"
#include "picture_fixtures.h"
#include "support/gbk_literal.h"

namespace qc {
namespace {

using test::Solid;

PanelLook WhiteLook(int w, int h) {
  PanelLook look;
  look.clientWidth = w;
  look.clientHeight = h;
  look.backgroundColour = Rgb(0xFFFFFF);
  return look;
}

// The panel copied with BitBlt into a bitmap of our own, as WM_PAINT copies it to the window.
std::vector<COLORREF> Blitted(const DrawPanel& panel, int w, int h) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  BitBlt(dc, 0, 0, w, h, PanelDc(panel), 0, 0, SRCCOPY);
  GdiFlush();
  std::vector<COLORREF> pixels;
  for (int i = 0; i < w * h; ++i) {
    const std::uint32_t p = static_cast<const std::uint32_t*>(bits)[i];
    pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(target);
  return pixels;
}

TEST(PanelDib, IsATopDown32BitSectionHeldByThePanelsDc) {
  PanelLook look = WhiteLook(30, 20);
  look.penColour = Rgb(0xFF0000);
  DrawPanel panel(look);
  ASSERT_NE(PanelDc(panel), nullptr);
  EXPECT_EQ(GetCurrentObject(PanelDc(panel), OBJ_BITMAP), PanelBitmap(panel));
  DIBSECTION section{};
  ASSERT_EQ(GetObjectW(PanelBitmap(panel), sizeof section, &section), int(sizeof section));
  EXPECT_EQ(section.dsBm.bmWidth, 30);
  EXPECT_EQ(section.dsBm.bmHeight, 20);
  EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
  // Top-down: the first row of the bits is the client's top row.
  panel.DrawLine(0, 1, 30, 1);
  GdiFlush();
  const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
  EXPECT_EQ(bits[1 * 30 + 5] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(bits[18 * 30 + 5] & 0xFFFFFF, 0xFFFFFFu);

  PanelLook empty = WhiteLook(0, 20);
  DrawPanel none(empty);
  EXPECT_EQ(PanelDc(none), nullptr);
  EXPECT_EQ(PanelBitmap(none), nullptr);
}

TEST(PanelDib, HoldsALineWithoutItsEndPoint) {
  PanelLook look = WhiteLook(8, 4);
  look.penColour = Rgb(0xFF0000);
  DrawPanel panel(look);
  panel.DrawLine(1, 1, 5, 1);
  HDC dc = PanelDc(panel);
  GdiFlush();
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 255, 255));
  for (int x = 1; x < 5; ++x)
    EXPECT_EQ(GetPixel(dc, x, 1), RGB(255, 0, 0)) << x;
  EXPECT_EQ(GetPixel(dc, 5, 1), RGB(255, 255, 255));
}

TEST(PanelDib, HoldsTheTiledBackgroundAfterAPartialClear) {
  test::Picture tile = Solid(3, 2, 0xFF102030);
  tile.At(1, 0) = 0xFFC08040;
  tile.At(2, 1) = 0xFF00FF7F;
  PanelLook look = WhiteLook(10, 7);
  look.backgroundPicture = test::EncodeBmp(tile);
  look.layout = PictureLayout::Tiled;
  DrawPanel panel(look);
  panel.DrawPicture(test::EncodeBmp(Solid(10, 7, 0xFF000000)), 0, 0);
  panel.ClearRect(2, 1, 6, 4);
  const std::vector<COLORREF> pixels = Blitted(panel, 10, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool cleared = x >= 2 && x < 8 && y >= 1 && y < 5;
      const test::Argb want = cleared ? tile.At(x % 3, y % 2) : 0xFF000000;
      ASSERT_EQ(pixels[y * 10 + x],
                RGB(test::ArgbRed(want), test::ArgbGreen(want), test::ArgbBlue(want)))
          << x << "," << y;
    }
}

TEST(PanelDib, HoldsAStretchedBitmapAsAnOpaqueSquare) {
  DrawPanel panel(WhiteLook(40, 40));
  panel.DrawPicture(test::EncodeBmp(Solid(5, 5, 0xFFFF0000)), 3, 4, 25, 25);
  const std::vector<COLORREF> pixels = Blitted(panel, 40, 40);
  int red = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 3 && x < 28 && y >= 4 && y < 29;
      red += pixels[y * 40 + x] == RGB(255, 0, 0);
      if (!inside) {
        ASSERT_EQ(pixels[y * 40 + x], RGB(255, 255, 255)) << x << "," << y;
      }
    }
  EXPECT_EQ(red, 625);
}

// Takes GDI objects until the process may have no more, then gives back room of them: a test
// that runs out of that room has leaked. (Counting objects is no help here, since Wine does not
// count them.)
class GdiHeadroom {
 public:
  explicit GdiHeadroom(std::size_t room) {
    while (held_.size() < kEnough) {
      HBRUSH brush = CreateSolidBrush(0);
      if (brush == nullptr)
        break;
      held_.push_back(brush);
    }
    for (std::size_t i = 0; i < room && !held_.empty(); ++i) {
      DeleteObject(held_.back());
      held_.pop_back();
    }
  }
  ~GdiHeadroom() {
    for (HBRUSH brush : held_)
      DeleteObject(brush);
  }
  bool Exhausted() const { return held_.size() < kEnough; }
  // How many more objects the process can make now.
  std::size_t Left() const {
    std::vector<HBRUSH> more;
    while (HBRUSH brush = CreateSolidBrush(0))
      more.push_back(brush);
    for (HBRUSH brush : more)
      DeleteObject(brush);
    return more.size();
  }

 private:
  static constexpr std::size_t kEnough = 1 << 20;
  std::vector<HBRUSH> held_;
};

// Each panel owns a DC, a DIB, brushes, a font and passing pens: all of them must go with the
// panel, or a program that redraws for long runs out.
TEST(PanelDib, APanelGivesBackEveryGdiObjectItMade) {
  auto draw = [] {
    PanelLook look = WhiteLook(60, 40);
    look.backgroundPicture = test::EncodeBmp(Solid(3, 3, 0xFF336699));
    look.layout = PictureLayout::Tiled;
    DrawPanel panel(look);
    FontRecord font;
    font.size = 12;
    font.face = test::Gbk("宋体");
    panel.SetFont(font);
    panel.WriteAt(2, 2, test::Gbk("晴转多云"));
    panel.SetFont(font);
    panel.WriteAt(2, 20, "x");
    panel.DrawPicture(test::EncodeIcon(Solid(4, 4, 0x80FF0000)), 0, 0, 20, 20);
    panel.DrawPicture(test::EncodeBmp(Solid(4, 4, 0xFFFF0000)), 20, 0, 20, 20);
    PanelLook wide = WhiteLook(60, 40);
    wide.layout = PictureLayout::FitCentred;
    wide.backgroundPicture = test::EncodeBmp(Solid(90, 10, 0xFF336699));
    wide.penWidth = 3;
    DrawPanel second(wide);
    second.DrawLine(0, 0, 50, 30);
    second.WriteAt(0, 0, "x");
    return PanelDc(panel) != nullptr && PanelDc(second) != nullptr;
  };
  ASSERT_TRUE(draw());  // GDI and GDI+ set up what they keep for themselves on first use
  constexpr std::size_t kRoom = 200;
  GdiHeadroom headroom(kRoom);
  ASSERT_TRUE(headroom.Exhausted()) << "the process has no limit of GDI objects to run into";
  for (int i = 0; i < 400; ++i)
    ASSERT_TRUE(draw()) << "out of GDI objects after " << i << " rounds";
  EXPECT_GE(headroom.Left(), kRoom - 8);
}

}  // namespace
}  // namespace qc
