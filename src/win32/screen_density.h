#pragma once
// The screen's density: the form is laid out in pixels of a 96-dots-per-inch screen, and the
// window shows it at the density of the screen it is on (the program is per-monitor DPI aware),
// moving controls, fonts, pictures and panels to device pixels. On systems before Windows 10,
// which know no density per window, everything is at the system's density.

#include <windows.h>

#include "program/form_table.h"

namespace qc::win32 {

inline constexpr UINT kFormDpi = USER_DEFAULT_SCREEN_DPI;

// The density of the screen a window shows on (kFormDpi where the system does not tell).
UINT WindowDpi(HWND window);
// The system's density, which the stock fonts are made for.
UINT SystemDpi();
// A system metric (SM_CXICON, ...) at the density.
int SystemMetricAt(int index, UINT dpi);
// Widens a client rectangle to the window rectangle of a window of that style without a menu,
// with the frame the system draws at the density.
void AdjustFrameAt(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);

// Device pixels per form pixel.
inline double ScaleOf(UINT dpi) {
  return double(dpi) / kFormDpi;
}
// A length or coordinate of the form in device pixels, rounded to the nearest.
inline int ToDevice(int value, UINT dpi) {
  return MulDiv(value, int(dpi), int(kFormDpi));
}
// A device pixel back in the form's pixels: the form pixel the device pixel lies in.
int ToForm(int device, UINT dpi);
// The width of the form's one-pixel lines (edges, frames) in device pixels: whole pixels only,
// so they stay crisp.
inline int LineWidth(UINT dpi) {
  return dpi < 2 * kFormDpi ? 1 : int(dpi / kFormDpi);
}

// Where a control lies in its parent, in device pixels. Each edge is scaled on its own, so
// controls that meet in the form still meet.
RECT DeviceRect(const ControlSpec& spec, UINT dpi);
// Moves and sizes a child window to a rectangle of its parent's device pixels; it is painted
// anew there.
void MoveToDeviceRect(HWND window, const RECT& place);
// Fills a frame of the given thickness just inside the rectangle.
void FillFrame(HDC dc, const RECT& rect, int thickness, COLORREF colour);

}  // namespace qc::win32
