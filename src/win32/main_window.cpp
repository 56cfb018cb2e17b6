#include "win32/main_window.h"

#include <commctrl.h>
#include "win32/window_painting.h"

#include "program/form_table.h"
#include "program/search_entry.h"
#include "program/window_refresh.h"
#include "win32/busy_pointer.h"
#include "win32/followed_tooltip.h"
#include "win32/gbk_wide.h"
#include "win32/message_pump_waiter.h"
#include "win32/panel_window.h"
#include "win32/pic_box.h"
#include "win32/search_edit.h"
#include "win32/super_button.h"
#include "win32/trans_label.h"
#include "win32/window_class.h"

namespace qc::win32 {
namespace {

constexpr wchar_t kClassName[] = L"QingchuangMainWindow";
// The program icon's resource name (qingchuang.rc).
constexpr wchar_t kIconName[] = L"DEFAULT_ICON";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// The timer of the window's refresh (program/window_refresh.h).
constexpr UINT_PTR kRefreshTimer = 1;

HICON LoadProgramIcon(int size, UINT flags = 0) {
  return static_cast<HICON>(
      LoadImageW(ModuleInstance(), kIconName, IMAGE_ICON, size, size, LR_DEFAULTCOLOR | flags));
}

NamedPanel PanelOfSpec(FormState& form, std::string_view name) {
  for (const NamedPanel& named : NamedPanels(form)) {
    if (named.name == name)
      return named;
  }
  return NamedPanels(form).back();
}

}  // namespace

MainWindow::MainWindow(FormState& form) : form_(form), background_(kWindowPicture) {
  // The class keeps the system's shared copies, which outlive every window of it; each window
  // sets icons of the sizes its screen's density asks for.
  RegisterWindowClassOnce(kClassName, WindowProcedureOf<MainWindow>,
                          LoadCursorW(nullptr, IDC_ARROW),
                          LoadProgramIcon(GetSystemMetrics(SM_CXICON), LR_SHARED),
                          LoadProgramIcon(GetSystemMetrics(SM_CXSMICON), LR_SHARED));
  // The form's stored place is not used: the creation handler centres the window.
  CreateWindowExW(0, kClassName, L"", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, kWindowWidth,
                  kWindowHeight, nullptr, nullptr, ModuleInstance(), this);
  dpi_ = WindowDpi(hwnd_);
  SetIcons();
  CreateControls();
  form_.caption.SetChangedCallback(
      [this](const Text& text) { SetWindowTextW(hwnd_, WideFromGbk(text).c_str()); });
  form_.tooltip.SetChangedCallback(
      [this](const Text& text) { tooltip_->SetText(WideFromGbk(text)); });
  SetTimer(hwnd_, kRefreshTimer, static_cast<UINT>(RefreshTickPeriod().count()), nullptr);
}

MainWindow::~MainWindow() {
  form_.caption.SetChangedCallback(nullptr);
  form_.tooltip.SetChangedCallback(nullptr);
  form_.titleLabel.SetChangedCallback(nullptr);
  form_.regionLabel.SetChangedCallback(nullptr);
  tooltip_.reset();
  if (hwnd_ != nullptr)
    DestroyWindow(hwnd_);
}

void MainWindow::CreateControls() {
  // Parents come after their children in the form, so the controls are made from the end.
  const auto table = FormControlsTable();
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    const ControlSpec& spec = *it;
    HWND parent = spec.parent == kWindowName ? hwnd_ : Control(spec.parent);
    HWND window = nullptr;
    switch (spec.kind) {
      case ControlKind::PicBox:
        window = picBoxes_.emplace_back(std::make_unique<PicBox>(spec, parent, dpi_))->hwnd();
        break;
      case ControlKind::SuperBtn: {
        std::function<void()> onClick;
        // The three decorative buttons have no handler.
        if (spec.name == "超级按钮_搜索")
          onClick = [] { RunSearch(); };
        window =
            buttons_.emplace_back(std::make_unique<SuperBtn>(spec, parent, dpi_, onClick))->hwnd();
        break;
      }
      case ControlKind::EditBox:
        searchEdit_ = std::make_unique<SearchEdit>(spec, form_.searchBox, parent, dpi_);
        window = searchEdit_->hwnd();
        break;
      case ControlKind::TransLabel: {
        TextValue& value = spec.name == "透明标签1" ? form_.titleLabel : form_.regionLabel;
        TransLabel* label =
            labels_.emplace_back(std::make_unique<TransLabel>(spec, parent, dpi_)).get();
        label->SetText(WideFromGbk(value.Get()));
        value.SetChangedCallback([label](const Text& text) { label->SetText(WideFromGbk(text)); });
        window = label->hwnd();
        break;
      }
      case ControlKind::DrawPanel: {
        const NamedPanel named = PanelOfSpec(form_, spec.name);
        const PointerEvents pointer =
            named.panel == &form_.followedPanel ? PointerEvents::Followed : PointerEvents::Ignored;
        window = panels_
                     .emplace_back(std::make_unique<PanelWindow>(spec, *named.panel, named.heading,
                                                                 pointer, parent, dpi_))
                     ->hwnd();
        break;
      }
    }
    controls_.emplace(std::string(spec.name), window);
  }
  // Earlier controls of the form lie above later ones.
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    SetWindowPos(Control(it->name), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  tooltip_ = std::make_unique<FollowedTooltip>(hwnd_, Control("画板_关注"));
}

void MainWindow::SetIcons() {
  // The window draws its caption with the icons it holds until WM_SETICON hands it the new
  // ones, so the old ones are destroyed only after that.
  UniqueIcon big(LoadProgramIcon(SystemMetricAt(SM_CXICON, dpi_)));
  UniqueIcon small(LoadProgramIcon(SystemMetricAt(SM_CXSMICON, dpi_)));
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
  bigIcon_ = std::move(big);
  smallIcon_ = std::move(small);
}

SIZE MainWindow::FrameSize(UINT dpi) const {
  // The frame is sized for the 698 x 489 client area the controls fill. With the classic frame
  // (3-pixel borders, 22-pixel caption) that is the 704 x 517 window of the form; where the
  // system draws a thinner or thicker frame (Wine's caption is 19 pixels) the client area stays
  // the same and the frame follows.
  RECT frame{0, 0, ToDevice(kClientWidth, dpi), ToDevice(kClientHeight, dpi)};
  AdjustFrameAt(frame, kStyle, 0, dpi);
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

void MainWindow::FitFrame() {
  const SIZE estimate = FrameSize(dpi_);
  SetWindowPos(hwnd_, nullptr, 0, 0, estimate.cx, estimate.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A system may draw another frame than the one it reports for the density (Wine keeps its
  // frame at every density); the client area is what must come out exact.
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int wider = ToDevice(kClientWidth, dpi_) - client.right;
  const int taller = ToDevice(kClientHeight, dpi_) - client.bottom;
  if (wider != 0 || taller != 0) {
    SetWindowPos(hwnd_, nullptr, 0, 0, estimate.cx + wider, estimate.cy + taller,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void MainWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
  ApplyDpi(dpi);
  // The system suggests the place; the size is the form's at the new density, exactly.
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  FitFrame();
}

void MainWindow::ApplyDpi(UINT dpi) {
  if (dpi == 0 || dpi == dpi_)
    return;
  dpi_ = dpi;
  SetIcons();
  for (const auto& box : picBoxes_)
    box->ApplyDpi(dpi);
  for (const auto& button : buttons_)
    button->ApplyDpi(dpi);
  for (const auto& label : labels_)
    label->ApplyDpi(dpi);
  for (const auto& panel : panels_)
    panel->ApplyDpi(dpi);
  searchEdit_->ApplyDpi(dpi);
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

HWND MainWindow::Control(std::string_view name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

void MainWindow::FixSizeCentreAndShow() {
  FitFrame();
  RECT frame{};
  GetWindowRect(hwnd_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // The place is the centre of the work area of the window's screen.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const int left = work.left + (work.right - work.left - width) / 2;
  const int top = work.top + (work.bottom - work.top - height) / 2;
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  SetFocus(searchEdit_->hwnd());
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto painted = AnswerPainting(hwnd_, message, wParam, [this](HDC dc) { OnPaint(dc); }))
    return *painted;
  switch (message) {
    case WM_SETCURSOR:
      if (ShowBusyPointerIfQueryRuns())
        return TRUE;
      break;
    case WM_COMMAND:
      OnCommand(wParam, lParam);
      return 0;
    case WM_CTLCOLOREDIT:
      if (searchEdit_ && reinterpret_cast<HWND>(lParam) == searchEdit_->hwnd())
        return reinterpret_cast<LRESULT>(
            searchEdit_->OnControlColour(reinterpret_cast<HDC>(wParam)));
      break;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_CLOSE:
      // A close sent while a query waits for its transfer (the system's close command) waits
      // for the query, as the closes the user makes by the keyboard or mouse do.
      if (WaitingForTransfer()) {
        HoldClose(hwnd_);
        return 0;
      }
      break;
    case WM_TIMER:
      if (wParam == kRefreshTimer) {
        OnRefreshTimer();
        return 0;
      }
      break;
    case WM_POWERBROADCAST:
      if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND)
        OnComputerWoke();
      return TRUE;
    case WM_GETDPISCALEDSIZE:
      *reinterpret_cast<SIZE*>(lParam) = FrameSize(static_cast<UINT>(wParam));
      return TRUE;
    case WM_DPICHANGED:
      OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd_, kRefreshTimer);
      // The tooltip is owned by the window and is already gone with it.
      if (tooltip_)
        tooltip_->OwnerDestroyed();
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void MainWindow::OnPaint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  background_.DrawStretched(dc, client, dpi_);
}

void MainWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (searchEdit_ && reinterpret_cast<HWND>(lParam) == searchEdit_->hwnd() &&
      HIWORD(wParam) == EN_CHANGE)
    searchEdit_->OnChanged();
}

int RunMessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace qc::win32
