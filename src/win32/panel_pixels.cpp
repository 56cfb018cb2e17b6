#include "win32/panel_pixels.h"

namespace qc::win32 {

void PaintPanelPixels(HDC dc, const DrawPanel& panel) {
  // Until the panel's canvas exposes its bitmap: the panel's background colour.
  const PanelLook& look = panel.Look();
  RECT all{0, 0, look.clientWidth, look.clientHeight};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace qc::win32
