// What must not change with the system's density: scripts/test windows runs these once more on a
// system at 192 dots per inch, where the stock fonts are made twice as large.
#include <gtest/gtest.h>

#include <windows.h>

#include "drawing/panel_canvas.h"

namespace qc::win32 {
namespace {

// The panels lay their texts out in the form's pixels: the default font's line is as high as the
// stock font's at 96 dots per inch, whatever the system's density.
TEST(ScreenDensity, ThePanelsDefaultFontKeepsTheFormsSizeOnADenserSystem) {
  LOGFONTW stock{};
  ASSERT_NE(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock), 0);
  const int characterHeight = MulDiv(std::abs(stock.lfHeight), 96, int(GetDpiForSystem()));
  PanelLook look;
  look.clientWidth = 100;
  look.clientHeight = 100;
  PanelCanvas canvas(100, 100, look);
  canvas.SetFont(std::nullopt);
  EXPECT_GE(canvas.LineHeight(), characterHeight);
  EXPECT_LE(canvas.LineHeight(), characterHeight * 3 / 2);
}

}  // namespace
}  // namespace qc::win32
