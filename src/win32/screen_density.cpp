#include "win32/screen_density.h"

namespace qc::win32 {

UINT WindowDpi(HWND window) {
  const UINT dpi = window != nullptr ? GetDpiForWindow(window) : 0;
  return dpi != 0 ? dpi : SystemDpi();
}

UINT SystemDpi() {
  const UINT dpi = GetDpiForSystem();
  return dpi != 0 ? dpi : kFormDpi;
}

int ToForm(int device, UINT dpi) {
  const long long scaled = static_cast<long long>(device) * kFormDpi;
  const long long d = dpi == 0 ? kFormDpi : dpi;
  // Rounds towards minus infinity, so a pixel left of or above the origin stays outside.
  return static_cast<int>(scaled >= 0 ? scaled / d : -((-scaled + d - 1) / d));
}

RECT DeviceRect(const ControlSpec& spec, UINT dpi) {
  return RECT{ToDevice(spec.left, dpi), ToDevice(spec.top, dpi),
              ToDevice(spec.left + spec.width, dpi), ToDevice(spec.top + spec.height, dpi)};
}

void MoveToDeviceRect(HWND window, const RECT& place) {
  SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(window, nullptr, FALSE);
}

void FillFrame(HDC dc, const RECT& rect, int thickness, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  const RECT sides[] = {
      {rect.left, rect.top, rect.right, rect.top + thickness},
      {rect.left, rect.bottom - thickness, rect.right, rect.bottom},
      {rect.left, rect.top + thickness, rect.left + thickness, rect.bottom - thickness},
      {rect.right - thickness, rect.top + thickness, rect.right, rect.bottom - thickness},
  };
  for (const RECT& side : sides)
    FillRect(dc, &side, brush);
  DeleteObject(brush);
}

}  // namespace qc::win32
