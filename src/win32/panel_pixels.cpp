/*
 * Copies a panel's canvas into a client rectangle: directly when the sizes are equal, otherwise
 * stretched with halftone.
 */
#include "win32/panel_pixels.h"

#include "drawing/panel_canvas.h"
#include "drawing/pixel_rows.h"

namespace qc::win32 {

void PaintPanelPixels(HDC dc, const DrawPanel& panel, const RECT& client) {
  const PixelRows rows = panel.Canvas().Rows();
  if (rows.Empty())
    return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  // biWidth is the stride, so rows padded beyond rows.width still line up.
  info.bmiHeader.biWidth = static_cast<LONG>(rows.stride);
  info.bmiHeader.biHeight = -rows.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Equal sizes, such as a 200 x 100 image in a 200 x 100 client, copy pixel for pixel; any
  // mismatch is stretched.
  if (rows.width == client.right - client.left && rows.height == client.bottom - client.top) {
    SetDIBitsToDevice(dc, client.left, client.top, static_cast<DWORD>(rows.width),
                      static_cast<DWORD>(rows.height), 0, 0, 0, static_cast<UINT>(rows.height),
                      rows.bits, &info, DIB_RGB_COLORS);
    return;
  }
  SetStretchBltMode(dc, HALFTONE);
  // HALFTONE needs the brush origin reset after it is set.
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchDIBits(dc, client.left, client.top, client.right - client.left, client.bottom - client.top,
                0, 0, rows.width, rows.height, rows.bits, &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace qc::win32
