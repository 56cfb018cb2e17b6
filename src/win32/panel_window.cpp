#include "win32/panel_window.h"

#include <windowsx.h>

#include "followed/panel_pointer.h"
#include "win32/busy_pointer.h"
#include "win32/handles.h"
#include "win32/panel_pixels.h"
#include "win32/window_class.h"

namespace qc::win32 {
namespace {
constexpr wchar_t kClassName[] = L"QingchuangDrawPanel";
}

PanelWindow::PanelWindow(const ControlSpec& spec, DrawPanel& panel, PointerEvents pointer,
                         HWND parent)
    : panel_(panel), pointer_(pointer), shape_(spec.pointer) {
  RegisterWindowClassOnce(kClassName, WindowProcedureOf<PanelWindow>, nullptr);
  // Border 3 is the one-pixel shallow sunken edge; the client area lies inside it.
  const DWORD edge = spec.border == 0 ? 0 : WS_EX_STATICEDGE;
  CreateWindowExW(edge, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, spec.left,
                  spec.top, spec.width, spec.height, parent, nullptr, ModuleInstance(), this);
  HWND window = hwnd_;
  panel_.SetChangedCallback([window] { InvalidateRect(window, nullptr, FALSE); });
}

PanelWindow::~PanelWindow() {
  panel_.SetChangedCallback(nullptr);
}

LRESULT PanelWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PaintScope paint(hwnd_);
      OnPaint(paint.dc());
      return 0;
    }
    case WM_PRINTCLIENT:
      OnPaint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT && OnSetCursor())
        return TRUE;
      break;
    case WM_MOUSEMOVE:
      if (pointer_ == PointerEvents::Followed)
        OnFollowedPanelMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      if (pointer_ == PointerEvents::Followed)
        OnFollowedPanelLeftDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void PanelWindow::OnPaint(HDC dc) {
  PaintPanelPixels(dc, panel_);
}

bool PanelWindow::OnSetCursor() {
  if (ShowBusyPointerIfQueryRuns())
    return true;
  SetCursor(LoadCursorW(nullptr, shape_ == Pointer::Hand ? IDC_HAND : IDC_ARROW));
  return true;
}

}  // namespace qc::win32
