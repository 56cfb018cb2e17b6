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
  DrawPanel panel(WhiteLook(30, 20));
  ASSERT_NE(PanelDc(panel), nullptr);
  EXPECT_EQ(GetCurrentObject(PanelDc(panel), OBJ_BITMAP), PanelBitmap(panel));
  DIBSECTION section{};
  ASSERT_EQ(GetObjectW(PanelBitmap(panel), sizeof section, &section), int(sizeof section));
  EXPECT_EQ(section.dsBmih.biWidth, 30);
  EXPECT_EQ(section.dsBmih.biHeight, -20);
  EXPECT_EQ(section.dsBm.bmBitsPixel, 32);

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
      if (!inside)
        ASSERT_EQ(pixels[y * 40 + x], RGB(255, 255, 255)) << x << "," << y;
    }
  EXPECT_EQ(red, 625);
}

// Each panel owns a DC, a DIB, brushes and fonts: all of them must go with the panel.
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
    panel.DrawPicture(test::EncodeIcon(Solid(4, 4, 0x80FF0000)), 0, 0, 20, 20);
    panel.DrawPicture(test::EncodeBmp(Solid(4, 4, 0xFFFF0000)), 20, 0, 20, 20);
    PanelLook wide = look;
    wide.penWidth = 3;
    DrawPanel second(wide);
    second.DrawLine(0, 0, 50, 30);
    second.WriteAt(0, 0, "x");
  };
  draw();  // GDI and GDI+ keep a few objects of their own after their first use
  const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 20; ++i)
    draw();
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
}

}  // namespace
}  // namespace qc
