#pragma once
// 窗口: the program's one window, built from the form table over the live form state. A fixed
// frame with the system menu and a minimise button, no maximise button, centred on its screen;
// Escape in the search box closes it, and closing it ends the message loop. The form is shown
// at the density of the window's screen, and laid out anew when the window moves to a screen
// of another density (WM_DPICHANGED). While it lives it keeps its city current: its timer and the
// system's wake-up (WM_POWERBROADCAST) feed program/window_refresh.h.

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "program/form_state.h"
#include "program/startup.h"
#include "win32/form_picture.h"
#include "win32/handles.h"
#include "win32/screen_density.h"

namespace qc::win32 {

class PicBox;
class SuperBtn;
class TransLabel;
class PanelWindow;
class SearchEdit;
class FollowedTooltip;

class MainWindow : public MainWindowShell {
 public:
  explicit MainWindow(FormState& form);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  // The density the form is laid out at.
  UINT dpi() const { return dpi_; }
  // A control's window by its form name ("画板_关注", "编辑框_搜索", ...); nullptr for others.
  HWND Control(std::string_view name) const;
  void FixSizeCentreAndShow() override;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;

 private:
  void CreateControls();
  void SetIcons();
  SIZE FrameSize(UINT dpi) const;
  // Sizes the frame so that the client area is the form's at the density.
  void FitFrame();
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  void ApplyDpi(UINT dpi);
  void OnPaint(HDC dc);
  void OnCommand(WPARAM wParam, LPARAM lParam);

  FormState& form_;
  UINT dpi_ = kFormDpi;
  FormPicture background_;
  UniqueIcon bigIcon_;
  UniqueIcon smallIcon_;
  std::vector<std::unique_ptr<PicBox>> picBoxes_;
  std::vector<std::unique_ptr<SuperBtn>> buttons_;
  std::vector<std::unique_ptr<TransLabel>> labels_;
  std::vector<std::unique_ptr<PanelWindow>> panels_;
  std::unique_ptr<SearchEdit> searchEdit_;
  std::unique_ptr<FollowedTooltip> tooltip_;
  std::map<std::string, HWND, std::less<>> controls_;
};

// Runs the message loop until the window is closed; returns the exit code.
int RunMessageLoop();

}  // namespace qc::win32
