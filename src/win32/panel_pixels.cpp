#include "win32/panel_pixels.h"

#include "drawing/panel_canvas.h"
#include "drawing/pixel_rows.h"

namespace qc::win32 {

void PaintPanelPixels(HDC dc, const DrawPanel& panel) {
  const PixelRows rows = panel.Canvas().Rows();
  if (rows.Empty())
    return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(rows.stride);
  info.bmiHeader.biHeight = -rows.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(rows.width), static_cast<DWORD>(rows.height), 0, 0,
                    0, static_cast<UINT>(rows.height), rows.bits, &info, DIB_RGB_COLORS);
}

}  // namespace qc::win32
