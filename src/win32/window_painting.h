#pragma once
// The painting every window of the program answers alike: WM_PAINT, and WM_PRINTCLIENT so that
// PrintWindow and the probe see the very same picture, both handed to the window's own paint
// function; the background is never erased, since that function covers the whole client area.

#include <windows.h>

#include <optional>

#include "win32/handles.h"

namespace qc::win32 {

// The message's result when it was one of these; none for every other message.
template <typename Paint>
std::optional<LRESULT> AnswerPainting(HWND hwnd, UINT message, WPARAM wParam, Paint paint) {
  switch (message) {
    case WM_PAINT: {
      PaintScope scope(hwnd);
      paint(scope.dc());
      return 0;
    }
    case WM_PRINTCLIENT:
      paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;
  }
  return std::nullopt;
}

}  // namespace qc::win32
