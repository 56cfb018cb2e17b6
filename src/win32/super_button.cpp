/*
 * A flat picture button with its own window class. The constructor keys out the picture's
 * transparent colour, registers the class once and creates the window at the scaled place, with
 * the accessible name as window text. Two flags drive painting: a pointer move sets hover_ and
 * asks for one WM_MOUSELEAVE, while a left press sets pressed_ and captures the pointer. A release
 * inside the client area after a press runs the click callback, and so does Space released while
 * the button has the focus. Each change invalidates the window, and OnPaint redraws it offscreen
 * over the parent's background.
 */
#include "win32/super_button.h"

#include <windowsx.h>
#include "win32/window_painting.h"

#include "win32/busy_pointer.h"
#include "win32/form_keys.h"
#include "win32/gbk_wide.h"
#include "win32/handles.h"
#include "win32/screen_density.h"
#include "win32/window_class.h"

namespace qc::win32 {
namespace {
constexpr wchar_t kClassName[] = L"QingchuangSuperBtn";
}

SuperBtn::SuperBtn(const ControlSpec& spec, HWND parent, UINT dpi, std::function<void()> onClick)
    : spec_(spec), picture_(spec.picture), dpi_(dpi), onClick_(std::move(onClick)) {
  picture_.MakeTransparent(spec.transparentColour);
  RegisterWindowClassOnce(kClassName, WindowProcedureOf<SuperBtn>, LoadCursorW(nullptr, IDC_ARROW));
  const DWORD tabStop = spec.tabStop ? WS_TABSTOP : 0;
  const RECT place = DeviceRect(spec, dpi);
  // The window's text is what the accessibility proxy names the button after; it is not drawn.
  const std::wstring name = WideFromUtf8(std::string(AccessibleName(spec)));
  CreateWindowExW(0, kClassName, name.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | tabStop,
                  place.left, place.top, place.right - place.left, place.bottom - place.top, parent,
                  nullptr, ModuleInstance(), this);
}

void SuperBtn::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  MoveToDeviceRect(hwnd_, DeviceRect(spec_, dpi));
}

LRESULT SuperBtn::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto painted = AnswerPainting(hwnd_, message, wParam, [this](HDC dc) { OnPaint(dc); }))
    return *painted;
  switch (message) {
    case WM_SETCURSOR:
      if (ShowBusyPointerIfQueryRuns())
        return TRUE;
      break;
    case WM_MOUSEMOVE:
      OnMouseMove();
      return 0;
    case WM_MOUSELEAVE:
      hover_ = false;
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      SetCapture(hwnd_);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP:
      OnLeftUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    // Capture lost by any means, including the release in OnLeftUp, ends the pressed look, so the
    // picture never stays shifted.
    case WM_CAPTURECHANGED:
      pressed_ = false;
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN:
      if (AnswerFormKey(hwnd_, wParam))
        return 0;
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE) {
        Click();
        return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void SuperBtn::OnPaint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  OffscreenCanvas canvas(dc, client.right, client.bottom);
  PaintParentBackground(hwnd_, canvas.dc());
  // At 144 dpi the held picture shifts by ToDevice(1, 144) = MulDiv(1, 144, 96) = 2 pixels (1.5
  // rounded) right and down.
  const int shift = pressed_ ? ToDevice(1, dpi_) : 0;
  picture_.Draw(canvas.dc(), shift, shift, dpi_);
  // A flat button draws its border line only while the pointer is on it.
  if (hover_)
    FillFrame(canvas.dc(), client, LineWidth(dpi_), RGB(0x7F, 0xA8, 0xD8));
  BitBlt(dc, 0, 0, client.right, client.bottom, canvas.dc(), 0, 0, SRCCOPY);
}

void SuperBtn::OnMouseMove() {
  // Only the first move after entering sets hover_ and asks for tracking; the single WM_MOUSELEAVE
  // clears hover_, so the next move asks again.
  if (hover_)
    return;
  hover_ = true;
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
  TrackMouseEvent(&track);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void SuperBtn::OnLeftUp(int x, int y) {
  // Read before ReleaseCapture, whose WM_CAPTURECHANGED clears pressed_.
  const bool wasPressed = pressed_;
  if (GetCapture() == hwnd_)
    ReleaseCapture();
  pressed_ = false;
  InvalidateRect(hwnd_, nullptr, FALSE);
  RECT client{};
  GetClientRect(hwnd_, &client);
  const POINT at{x, y};
  // A press dragged off the button and released outside it runs nothing.
  if (wasPressed && PtInRect(&client, at))
    Click();
}

void SuperBtn::Click() {
  if (onClick_)
    onClick_();
}

}  // namespace qc::win32
