/*
 * A picture box window of the form: the constructor registers the window class once and creates
 * the window at the spec's place scaled to the screen density, with this as creation data. Each
 * paint fills the client area with the button face and draws the picture over it in the spec's
 * display mode, at the stored density. ApplyDpi stores the new density first and then moves the
 * window, so the paint that follows the move draws at that density.
 */
#include "win32/pic_box.h"

#include "win32/busy_pointer.h"
#include "win32/screen_density.h"
#include "win32/window_class.h"
#include "win32/window_painting.h"

namespace qc::win32 {
namespace {
constexpr wchar_t kClassName[] = L"QingchuangPicBox";
}

PicBox::PicBox(const ControlSpec& spec, HWND parent, UINT dpi)
    : spec_(spec), picture_(spec.picture), dpi_(dpi) {
  RegisterWindowClassOnce(kClassName, WindowProcedureOf<PicBox>, LoadCursorW(nullptr, IDC_ARROW));
  const RECT place = DeviceRect(spec, dpi);
  CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"",
                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, place.left, place.top,
                  place.right - place.left, place.bottom - place.top, parent, nullptr,
                  ModuleInstance(), this);
}

void PicBox::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  MoveToDeviceRect(hwnd_, DeviceRect(spec_, dpi));
}

LRESULT PicBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto painted = AnswerPainting(hwnd_, message, wParam, [this](HDC dc) { OnPaint(dc); }))
    return *painted;
  switch (message) {
    case WM_SETCURSOR:
      // While a query runs the busy pointer is shown, and returning TRUE keeps the default
      // procedure from putting back the class's arrow.
      if (ShowBusyPointerIfQueryRuns())
        return TRUE;
      break;
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
      // The search box and the buttons sit on picture boxes; the main window answers for them.
      return SendMessageW(GetParent(hwnd_), message, wParam, lParam);
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void PicBox::OnPaint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  picture_.DrawInBox(dc, spec_.pictureMode, client.right, client.bottom, dpi_);
}

}  // namespace qc::win32
