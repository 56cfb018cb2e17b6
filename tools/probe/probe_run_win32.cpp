#include "probe/probe_run_win32.h"

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "probe/probe_session.h"
#include "program/form_state.h"
#include "program/startup.h"
#include "win32/followed_row_list.h"
#include "win32/gbk_wide.h"
#include "win32/handles.h"
#include "win32/main_window.h"
#include "win32/message_pump_waiter.h"
#include "win32/panel_window.h"
#include "win32/screen_density.h"

namespace qc {
namespace {

using win32::MainWindow;
using win32::MessagePumpWaiter;

// Handles everything the window has queued, paints, and handles again what painting queued.
void Settle(HWND window) {
  for (int round = 0; round < 3; ++round) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT)
        continue;  // the window was closed; the probe still writes its files
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (IsWindow(window))
      RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

std::string TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return win32::Utf8FromWide(text);
}

// Read back from the windows as the accessibility proxy reads them: the panel's text, its
// static child's text, and the items of a list box inside it.
std::vector<AccessibleFacts> ExposedPanels(const MainWindow& window) {
  std::vector<AccessibleFacts> panels;
  for (const NamedPanel& named : NamedPanels(Form())) {
    HWND panel = window.Control(named.name);
    if (panel == nullptr || !IsWindow(panel))
      continue;
    AccessibleFacts facts{std::string(named.name), TextOf(panel),
                          TextOf(GetDlgItem(panel, win32::kPanelDescriptionId)), std::nullopt};
    if (HWND list = GetDlgItem(panel, win32::kFollowedRowListId)) {
      facts.items.emplace();
      const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < count; ++i) {
        const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length == LB_ERR)
          continue;
        std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<std::size_t>(length));
        facts.items->push_back(win32::Utf8FromWide(item));
      }
    }
    panels.push_back(std::move(facts));
  }
  return panels;
}

bool PngEncoder(CLSID& clsid) {
  UINT count = 0;
  UINT size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
    return false;
  std::vector<BYTE> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok)
    return false;
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(encoders[i].MimeType) == L"image/png") {
      clsid = encoders[i].Clsid;
      return true;
    }
  }
  return false;
}

void WritePicture(HWND window, const std::wstring& path) {
  RECT client{};
  GetClientRect(window, &client);
  win32::WindowDc screen(window);
  win32::OffscreenCanvas canvas(screen.get(), client.right, client.bottom);
  BitBlt(canvas.dc(), 0, 0, client.right, client.bottom, screen.get(), 0, 0, SRCCOPY);
  GdiFlush();
  Gdiplus::Bitmap picture(canvas.bitmap(), nullptr);
  CLSID png{};
  if (PngEncoder(png))
    picture.Save(path.c_str(), &png, nullptr);
}

// Handles the window's messages, as its message loop would, until `done` or until `limit` has
// passed.
template <typename Done>
void RunWindowUntil(Done done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      break;
    MsgWaitForMultipleObjects(
        0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 20)), QS_ALLINPUT);
    MSG message{};
    while (!done() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT)
        continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

class WindowsProbe {
 public:
  WindowsProbe(const ProbeOptions& options, MainWindow& window, QueryLog& log)
      : options_(options), window_(window), log_(log) {}

  void Snapshot(const std::string& name) {
    Settle(window_.hwnd());
    HWND hwnd = window_.hwnd();
    if (hwnd != nullptr && IsWindow(hwnd)) {
      RECT client{};
      GetClientRect(hwnd, &client);
      // The size in the form's pixels, the same at every density.
      facts_ = WindowFacts{TextOf(hwnd), win32::ToForm(client.right, window_.dpi()),
                           win32::ToForm(client.bottom, window_.dpi()), ExposedPanels(window_)};
      WritePicture(hwnd, win32::WideFromUtf8(options_.outDir + "\\" + name + ".png"));
    }
    WriteViewJson(options_, name, facts_, log_);
  }

  void Type(const std::string& utf8) {
    const std::wstring text = win32::WideFromUtf8(utf8);
    SetWindowTextW(Edit(), text.c_str());
    // As typed: the caret after the text, where a further key goes.
    SendMessageW(Edit(), EM_SETSEL, text.size(), static_cast<LPARAM>(text.size()));
    Form().searchBox.SetFromView(win32::GbkFromWide(text));
  }

  void Key(WPARAM virtualKey, wchar_t character) {
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC);
    const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
    const LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
    HWND edit = Edit();
    SendMessageW(edit, WM_KEYDOWN, virtualKey, down);
    if (IsWindow(edit) && character != 0)
      SendMessageW(edit, WM_CHAR, character, down);
    if (IsWindow(edit))
      SendMessageW(edit, WM_KEYUP, virtualKey, up);
  }

  void ClickSearch() {
    HWND button = window_.Control("超级按钮_搜索");
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  }

  // x and y in the panel's client coordinates of the form; the message carries a device pixel
  // within that form pixel, as the pointer on the screen would.
  void Mouse(UINT message, WPARAM keys, int x, int y) {
    const int deviceX = DeviceInside(x);
    const int deviceY = DeviceInside(y);
    SendMessageW(window_.Control("画板_关注"), message, keys,
                 MAKELPARAM(static_cast<WORD>(deviceX), static_cast<WORD>(deviceY)));
  }

  // Shows the window as the system shows it on a screen of the probe's density: the message a
  // window gets when it comes onto a screen of another density, with its own place suggested.
  void MoveToProbeDensity() {
    const UINT dpi = static_cast<UINT>(std::lround(win32::kFormDpi * options_.scale));
    if (dpi == window_.dpi())
      return;
    RECT place{};
    GetWindowRect(window_.hwnd(), &place);
    SendMessageW(window_.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&place));
  }

  // What the system sends every top-level window when the computer has woken from sleep.
  void Wake() { SendMessageW(window_.hwnd(), WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0); }

  bool Closed() const { return window_.hwnd() == nullptr || !IsWindow(window_.hwnd()); }
  void SettleWindow() { Settle(window_.hwnd()); }

 private:
  HWND Edit() const { return window_.Control("编辑框_搜索"); }
  // The first device pixel of a form pixel: the pixel [v, v + 1) covers device pixels from
  // v * scale on, so its ceiling lies in it at every density of at least the form's.
  int DeviceInside(int v) const {
    const long long scaled = static_cast<long long>(v) * window_.dpi();
    const long long form = win32::kFormDpi;
    return static_cast<int>(scaled >= 0 ? (scaled + form - 1) / form : -(-scaled / form));
  }

  const ProbeOptions& options_;
  MainWindow& window_;
  QueryLog& log_;
  WindowFacts facts_;
};

}  // namespace

int RunWindowsProbe(const ProbeOptions& options) {
  BeginProbeSession(options);
  int status = 0;
  {
    MainWindow window(Form());
    QueryLog log;
    SetQueryObserver(&log);
    // As in the program: transfers run on a worker thread while the window paints.
    MessagePumpWaiter waiter;
    SetTransferWaiter(&waiter);
    WindowsProbe probe(options, window, log);
    probe.MoveToProbeDensity();
    OnMainWindowCreated(window);
    probe.SettleWindow();

    for (const std::string& action : options.actions) {
      int x = 0;
      int y = 0;
      long milliseconds = 0;
      if (action.rfind("type=", 0) == 0) {
        probe.Type(action.substr(5));
      } else if (action == "key=enter") {
        probe.Key(VK_RETURN, L'\r');
      } else if (action == "key=escape") {
        probe.Key(VK_ESCAPE, 27);
        probe.SettleWindow();
        if (probe.Closed())
          break;
      } else if (action.rfind("key=", 0) == 0 && action.size() == 5) {
        const auto c = static_cast<unsigned char>(action[4]);
        probe.Key(static_cast<WPARAM>(std::toupper(c)), static_cast<wchar_t>(c));
      } else if (action == "click-search") {
        probe.ClickSearch();
      } else if (action.rfind("press=", 0) == 0 && ParsePoint(action.substr(6), x, y)) {
        probe.Mouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        probe.Mouse(WM_LBUTTONUP, 0, x, y);
      } else if (action.rfind("move=", 0) == 0 && ParsePoint(action.substr(5), x, y)) {
        probe.Mouse(WM_MOUSEMOVE, 0, x, y);
      } else if (action.rfind("snap=", 0) == 0) {
        probe.Snapshot(action.substr(5));
      } else if (action == "strip") {
        WriteStrip(options);
      } else if (action.rfind("wait=", 0) == 0 &&
                 ParseMilliseconds(action.substr(5), milliseconds)) {
        RunWindowUntil([] { return false; }, std::chrono::milliseconds(milliseconds));
      } else if (action.rfind("wait-query=", 0) == 0 &&
                 ParseMilliseconds(action.substr(11), milliseconds)) {
        const std::size_t started = log.queries.size();
        RunWindowUntil([&] { return log.finished > started; },
                       std::chrono::milliseconds(milliseconds));
      } else if (action == "wake") {
        probe.Wake();
      } else {
        std::fprintf(stderr, "qingchuang-probe: unknown action %s\n", action.c_str());
        status = 2;
        break;
      }
      probe.SettleWindow();
    }
    probe.Snapshot("final");
    SetQueryObserver(nullptr);
    SetTransferWaiter(nullptr);
  }
  EndProbeSession(options);
  return status;
}

}  // namespace qc
