#include "win32/panel_window.h"

#include <windowsx.h>

#include <cmath>
#include "win32/window_painting.h"

#include "followed/panel_pointer.h"
#include "win32/busy_pointer.h"
#include "win32/followed_row_list.h"
#include "win32/gbk_wide.h"
#include "win32/handles.h"
#include "win32/panel_pixels.h"
#include "win32/screen_density.h"
#include "win32/window_class.h"

namespace qc::win32 {
namespace {
constexpr wchar_t kClassName[] = L"QingchuangDrawPanel";
// Posted at the first change of the panel; handled once the program is back in the message
// loop. A transfer's wait handles only painting, so a query's operations all land before it.
constexpr UINT kUpdateExposure = WM_APP + 1;
}  // namespace

PanelWindow::PanelWindow(const ControlSpec& spec, DrawPanel& panel, std::string_view heading,
                         PointerEvents pointer, HWND parent, UINT dpi)
    : spec_(spec),
      panel_(panel),
      dpi_(dpi),
      edge_(spec.border == 0 ? 0 : LineWidth(dpi)),
      pointer_(pointer),
      shape_(spec.pointer) {
  RegisterWindowClassOnce(kClassName, WindowProcedureOf<PanelWindow>, nullptr);
  panel_.SetDeviceScale(ScaleOf(dpi_));
  // The panel holds the keyboard's list of 画板_关注, which Tab reaches through it.
  const DWORD controlParent = pointer == PointerEvents::Followed ? WS_EX_CONTROLPARENT : 0;
  const std::wstring name = WideFromUtf8(std::string(heading));
  const RECT place = Place();
  CreateWindowExW(controlParent, kClassName, name.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                  place.left, place.top, place.right - place.left, place.bottom - place.top, parent,
                  nullptr, ModuleInstance(), this);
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

RECT PanelWindow::Place() const {
  // The client area is exactly the panel's image at the density (its width rounded as the image
  // rounds it), so no row or column of it is lost or stretched; the edge goes around it.
  const PanelLook look = PanelLookOf(spec_);
  const double scale = ScaleOf(dpi_);
  const int left = ToDevice(spec_.left, dpi_);
  const int top = ToDevice(spec_.top, dpi_);
  return RECT{left, top, left + int(std::lround(look.clientWidth * scale)) + 2 * edge_,
              top + int(std::lround(look.clientHeight * scale)) + 2 * edge_};
}

void PanelWindow::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  edge_ = spec_.border == 0 ? 0 : LineWidth(dpi);
  panel_.SetDeviceScale(ScaleOf(dpi_));
  MoveToDeviceRect(hwnd_, Place());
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
    case WM_NCCALCSIZE: {
      // The edge is the non-client area, so client coordinates start inside it.
      RECT* proposed = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                              : reinterpret_cast<RECT*>(lParam);
      InflateRect(proposed, -edge_, -edge_);
      return 0;
    }
    case WM_NCPAINT:
      OnPaintEdge();
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT && OnSetCursor())
        return TRUE;
      break;
    case WM_MOUSEMOVE:
      if (pointer_ == PointerEvents::Followed)
        OnFollowedPanelMouseMove(ToForm(GET_X_LPARAM(lParam), dpi_),
                                 ToForm(GET_Y_LPARAM(lParam), dpi_));
      return 0;
    case WM_LBUTTONDOWN:
      if (pointer_ == PointerEvents::Followed)
        OnFollowedPanelLeftDown(ToForm(GET_X_LPARAM(lParam), dpi_),
                                ToForm(GET_Y_LPARAM(lParam), dpi_));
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
  RECT client{};
  GetClientRect(hwnd_, &client);
  PaintPanelPixels(dc, panel_, client);
  // The keyboard's row, marked on the screen over the panel's image and never into it.
  if (rows_ && rows_->HasFocus() && rows_->CurrentRow() >= 0) {
    const RECT row = FollowedRowBand(rows_->CurrentRow(), 0);
    RECT band{1, ToDevice(row.top, dpi_), client.right - 1, ToDevice(row.bottom, dpi_) - 1};
    DrawFocusRect(dc, &band);
  }
}

void PanelWindow::OnPaintEdge() {
  if (edge_ == 0)
    return;
  RECT frame{};
  GetWindowRect(hwnd_, &frame);
  OffsetRect(&frame, -frame.left, -frame.top);
  WindowDc dc(hwnd_, WindowDc::WholeWindow);
  // Grey above and to the left, white below and to the right, a pixel of it per ring.
  for (int ring = 0; ring < edge_; ++ring) {
    DrawEdge(dc.get(), &frame, BDR_SUNKENOUTER, BF_RECT);
    InflateRect(&frame, -1, -1);
  }
}

bool PanelWindow::OnSetCursor() {
  if (ShowBusyPointerIfQueryRuns())
    return true;
  SetCursor(LoadCursorW(nullptr, shape_ == Pointer::Hand ? IDC_HAND : IDC_ARROW));
  return true;
}

}  // namespace qc::win32
