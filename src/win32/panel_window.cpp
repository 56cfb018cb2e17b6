#include "win32/panel_window.h"

#include <windowsx.h>
#include "win32/window_painting.h"

#include "followed/panel_pointer.h"
#include "win32/busy_pointer.h"
#include "win32/followed_row_list.h"
#include "win32/gbk_wide.h"
#include "win32/handles.h"
#include "win32/panel_pixels.h"
#include "win32/window_class.h"

namespace qc::win32 {
namespace {
constexpr wchar_t kClassName[] = L"QingchuangDrawPanel";
// Posted at the first change of the panel; handled once the program is back in the message
// loop. A transfer's wait handles only painting, so a query's operations all land before it.
constexpr UINT kUpdateExposure = WM_APP + 1;
}  // namespace

PanelWindow::PanelWindow(const ControlSpec& spec, DrawPanel& panel, std::string_view heading,
                         PointerEvents pointer, HWND parent)
    : panel_(panel), pointer_(pointer), shape_(spec.pointer) {
  RegisterWindowClassOnce(kClassName, WindowProcedureOf<PanelWindow>, nullptr);
  // Border 3 is the one-pixel shallow sunken edge; the client area lies inside it. The panel
  // holds the keyboard's list of 画板_关注, which Tab reaches through it.
  const DWORD edge = spec.border == 0 ? 0 : WS_EX_STATICEDGE;
  const DWORD controlParent = pointer == PointerEvents::Followed ? WS_EX_CONTROLPARENT : 0;
  const std::wstring name = WideFromUtf8(std::string(heading));
  CreateWindowExW(edge | controlParent, kClassName, name.c_str(),
                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, spec.left, spec.top, spec.width,
                  spec.height, parent, nullptr, ModuleInstance(), this);
  description_ =
      CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0, hwnd_,
                      reinterpret_cast<HMENU>(kPanelDescriptionId), ModuleInstance(), nullptr);
  if (pointer_ == PointerEvents::Followed)
    rows_ = std::make_unique<FollowedRowList>(hwnd_);
  UpdateExposure();
  panel_.SetChangedCallback([this] { OnPanelChanged(); });
}

PanelWindow::~PanelWindow() {
  panel_.SetChangedCallback(nullptr);
}

void PanelWindow::OnPanelChanged() {
  InvalidateRect(hwnd_, nullptr, FALSE);
  if (!exposurePending_ && PostMessageW(hwnd_, kUpdateExposure, 0, 0))
    exposurePending_ = true;
}

void PanelWindow::UpdateExposure() {
  exposurePending_ = false;
  SetWindowTextW(description_, WideFromGbk(panel_.Texts().Description()).c_str());
  if (rows_)
    rows_->Refresh();
}

LRESULT PanelWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto painted = AnswerPainting(hwnd_, message, wParam, [this](HDC dc) { OnPaint(dc); }))
    return *painted;
  switch (message) {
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
    case WM_COMMAND:
      if (rows_ && reinterpret_cast<HWND>(lParam) == rows_->hwnd())
        rows_->OnNotification(HIWORD(wParam));
      return 0;
    case kUpdateExposure:
      UpdateExposure();
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void PanelWindow::OnPaint(HDC dc) {
  PaintPanelPixels(dc, panel_);
  // The keyboard's row, marked on the screen over the panel's image and never into it.
  if (rows_ && rows_->HasFocus() && rows_->CurrentRow() >= 0) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    RECT band = FollowedRowBand(rows_->CurrentRow(), client.right);
    InflateRect(&band, -1, 0);
    band.bottom -= 1;
    DrawFocusRect(dc, &band);
  }
}

bool PanelWindow::OnSetCursor() {
  if (ShowBusyPointerIfQueryRuns())
    return true;
  SetCursor(LoadCursorW(nullptr, shape_ == Pointer::Hand ? IDC_HAND : IDC_ARROW));
  return true;
}

}  // namespace qc::win32
