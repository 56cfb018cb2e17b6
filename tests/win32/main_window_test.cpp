// The Win32 window as the form lays it out, and the paths from its controls into the program:
// texts in both directions, Enter and Escape in the search box, the pointer on 画板_关注.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "drawing/panel_canvas.h"
#include "drawing/pixel_rows.h"
#include "primitives/files.h"
#include "primitives/native_path.h"
#include "program/form_state.h"
#include "program/form_table.h"
#include "program/globals.h"
#include "program/startup.h"
#include "query/portal_host.h"
#include "query/query_observer.h"
#include "query/transfer_waiter.h"
#include "support/gbk_literal.h"
#include "support/test_folder.h"
#include "win32/destroy_window_watch.h"
#include "win32/dripping_portal.h"
#include "win32/followed_row_list.h"
#include "win32/graphics_session.h"
#include "win32/main_window.h"
#include "win32/message_pump_waiter.h"
#include "win32/panel_window.h"
#include "win32/screen_density.h"

namespace qc::win32 {
namespace {

using test::Gbk;

void Pump() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT)
      continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Pumps the thread's messages until the condition holds, waiting for the next message rather
// than sleeping; false after ten seconds.
bool PumpUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    Pump();
    if (condition())
      return true;
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
}

std::wstring TextOf(HWND window) {
  wchar_t buffer[512] = {};
  GetWindowTextW(window, buffer, 512);
  return buffer;
}

RECT RectInParent(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

class QueriedCities : public QueryObserver {
 public:
  void QueryStarted(const Text& city) override { cities.push_back(city); }
  void QueryFinished() override {}
  std::vector<Text> cities;
};

class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
  }
  void SetUp() override {
    // Nothing listens there: a query started by a key fails at once and changes nothing else.
    SetPortalHost("127.0.0.1:1");
    // Whatever a query writes goes into a folder of the test's own.
    folder_ = test::FreshFolder("qc-win32-window");
    OverrideProgramDirectory(TextPath(folder_));
    RunDirectory = ProgramDirectory();
    CreateGlobals();
    CreateForm();
    window_ = std::make_unique<MainWindow>(Form());
    SetQueryObserver(&queried_);
  }
  void TearDown() override {
    SetQueryObserver(nullptr);
    window_.reset();
    Pump();
    DestroyForm();
    ReleaseGlobals();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  HWND Control(const char* name) const { return window_->Control(name); }

  std::filesystem::path folder_;
  GraphicsSession graphics_;
  std::unique_ptr<MainWindow> window_;
  QueriedCities queried_;
};

TEST_F(MainWindowTest, AFixedFrameAroundTheClientAreaTheControlsFill) {
  window_->FixSizeCentreAndShow();
  RECT client{};
  GetClientRect(window_->hwnd(), &client);
  EXPECT_EQ(client.right, kClientWidth);
  EXPECT_EQ(client.bottom, kClientHeight);
  const LONG style = GetWindowLongW(window_->hwnd(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX) << "the window cannot be maximised";
  EXPECT_FALSE(style & WS_THICKFRAME) << "the window cannot be resized";
  EXPECT_TRUE(IsWindowVisible(window_->hwnd()));
}

TEST_F(MainWindowTest, EveryControlSitsWhereTheFormPutsIt) {
  for (const ControlSpec& spec : FormControlsTable()) {
    HWND control = Control(std::string(spec.name).c_str());
    ASSERT_NE(control, nullptr) << spec.name;
    if (spec.kind == ControlKind::EditBox)
      continue;  // one line high in the middle of its place; checked below
    const RECT rect = RectInParent(control);
    EXPECT_EQ(rect.left, spec.left) << spec.name;
    EXPECT_EQ(rect.top, spec.top) << spec.name;
    EXPECT_EQ(rect.right - rect.left, spec.width) << spec.name;
    EXPECT_EQ(rect.bottom - rect.top, spec.height) << spec.name;
  }
  const RECT edit = RectInParent(Control("编辑框_搜索"));
  EXPECT_EQ(edit.left, 5);
  EXPECT_GE(edit.top, 5);
  EXPECT_LE(edit.bottom, 5 + 28);
  // The followed panel's one-pixel edge lies outside its client area.
  RECT followed{};
  GetClientRect(Control("画板_关注"), &followed);
  EXPECT_EQ(followed.right, 214);
  EXPECT_EQ(followed.bottom, 398);
  // The form's earlier controls lie above the later ones they overlap: the region line above
  // the information panel.
  HWND above = Control("透明标签2");
  bool labelFirst = false;
  for (HWND w = GetWindow(window_->hwnd(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == above) {
      labelFirst = true;
      break;
    }
    if (w == Control("画板_信息"))
      break;
  }
  EXPECT_TRUE(labelFirst);
}

TEST_F(MainWindowTest, TextsCrossIntoTheWindowThroughCodePage936) {
  Form().caption.Set(kCaption);
  EXPECT_EQ(TextOf(window_->hwnd()), L"晴窗 1.0   开窗见晴，天气一目了然");
  Form().searchBox.Set(Gbk("岳阳"));
  EXPECT_EQ(TextOf(Control("编辑框_搜索")), L"岳阳");
  Form().searchBox.Set(Text());
  EXPECT_EQ(TextOf(Control("编辑框_搜索")), L"");
}

TEST_F(MainWindowTest, WhatTheUserTypesReachesTheFormStateInGbk) {
  SetWindowTextW(Control("编辑框_搜索"), L"北京 ");
  EXPECT_EQ(Form().searchBox.Get(), Gbk("北京 "));
  // A character GBK cannot hold becomes "?", as the Linux window turns it.
  SetWindowTextW(Control("编辑框_搜索"), L"\uac00\uac01 1");
  EXPECT_EQ(Form().searchBox.Get(), "?? 1");
}

TEST_F(MainWindowTest, EnterInTheSearchBoxQueriesItsTextAndOtherKeysDoNot) {
  HWND edit = Control("编辑框_搜索");
  // Text the program puts into the box leaves the caret after it, so a key typed next appends.
  Form().searchBox.Set(Gbk("上海"));
  SendMessageW(edit, WM_KEYDOWN, 'A', 1);
  SendMessageW(edit, WM_CHAR, L'a', 1);
  EXPECT_TRUE(queried_.cities.empty());
  SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
  SendMessageW(edit, WM_CHAR, L'\r', 1);
  ASSERT_EQ(queried_.cities.size(), 1u);
  EXPECT_EQ(queried_.cities[0], Gbk("上海a"));
  // The query emptied the box, in the form and on the screen; the Enter itself typed nothing.
  EXPECT_EQ(Form().searchBox.Get(), "");
  EXPECT_EQ(TextOf(edit), L"");
}

TEST_F(MainWindowTest, TheSearchButtonQueriesAndTheDecorativeButtonsDoNot) {
  Form().searchBox.SetFromView("abc");
  for (const char* name : {"超级按钮1", "超级按钮2", "超级按钮3"}) {
    SendMessageW(Control(name), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(Control(name), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  }
  EXPECT_TRUE(queried_.cities.empty());
  HWND search = Control("超级按钮_搜索");
  // A press released outside the button is no click.
  SendMessageW(search, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(search, WM_LBUTTONUP, 0, MAKELPARAM(200, 3));
  EXPECT_TRUE(queried_.cities.empty());
  SendMessageW(search, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(search, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  ASSERT_EQ(queried_.cities.size(), 1u);
  EXPECT_EQ(queried_.cities[0], "abc");
}

TEST_F(MainWindowTest, EscapeInTheSearchBoxClosesTheWindow) {
  window_->FixSizeCentreAndShow();
  HWND main = window_->hwnd();
  SendMessageW(Control("编辑框_搜索"), WM_KEYDOWN, VK_ESCAPE, 1);
  Pump();
  EXPECT_FALSE(IsWindow(main));
}

// However the user closes the window during a query, it closes once the query has ended, not
// while the query still draws into it.
TEST_F(MainWindowTest, ACloseAskedForDuringAQueryIsCarriedOutAfterIt) {
  MessagePumpWaiter waiter;
  SetTransferWaiter(&waiter);
  struct Row {
    const char* rule;
    const char* control;  // the window itself where empty
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  const Row rows[] = {
      {"Escape in the search box", "编辑框_搜索", WM_KEYDOWN, VK_ESCAPE, 1},
      {"Alt+F4", "", WM_SYSKEYDOWN, VK_F4, 1 | (KF_ALTDOWN << 16)},
      {"the close button", "", WM_NCLBUTTONDOWN, HTCLOSE, 0},
      // Sent, not posted: the taskbar's close, a window manager's.
      {"the system's close command", "", WM_SYSCOMMAND, SC_CLOSE, 0},
  };
  for (const Row& row : rows) {
    if (!window_)
      window_ = std::make_unique<MainWindow>(Form());
    window_->FixSizeCentreAndShow();
    Pump();
    HWND main = window_->hwnd();
    HWND target = *row.control != '\0' ? Control(row.control) : main;
    const bool sent = row.message == WM_SYSCOMMAND;
    if (!sent)
      PostMessageW(target, row.message, row.wParam, row.lParam);
    RunTransfer([&] {
      if (sent)
        SendNotifyMessageW(target, row.message, row.wParam, row.lParam);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    EXPECT_TRUE(IsWindow(main)) << row.rule << ": closed during the query";
    Pump();
    EXPECT_FALSE(IsWindow(main)) << row.rule << ": not closed after the query";
    window_.reset();
    Pump();
  }
  SetTransferWaiter(nullptr);
}

// A close during a query that would wait out its whole time budget comes within a moment: the
// query is cancelled, ends without recording the city whose page never arrived whole, and then
// the window closes.
TEST_F(MainWindowTest, ACloseDuringAQueryCancelsIt) {
  const qc::test::DrippingPortal portal;
  ASSERT_FALSE(portal.Host().empty());
  SetPortalHost(portal.Host());
  MessagePumpWaiter waiter;
  SetTransferWaiter(&waiter);
  window_->FixSizeCentreAndShow();
  Pump();
  HWND main = window_->hwnd();
  SetWindowTextW(Control("编辑框_搜索"), L"北京");
  PostMessageW(main, WM_SYSKEYDOWN, VK_F4, 1 | (KF_ALTDOWN << 16));
  const auto start = std::chrono::steady_clock::now();
  SendMessageW(Control("编辑框_搜索"), WM_KEYDOWN, VK_RETURN, 1);
  const auto took = std::chrono::steady_clock::now() - start;
  SetTransferWaiter(nullptr);
  ASSERT_EQ(queried_.cities.size(), 1u);
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_TRUE(IsWindow(main));
  Pump();
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(FileExists(RunDirectory + "\\Configuration.ini"));
}

TEST_F(MainWindowTest, PressesOnTheFollowedPanelSearchItsRowsInClientCoordinates) {
  CitySlots.Set(1, Gbk("岳阳"));
  HWND panel = Control("画板_关注");
  // (0, 30) lies in no band: the column x = 0 belongs to no row.
  SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 30));
  EXPECT_TRUE(queried_.cities.empty());
  SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 30));
  ASSERT_EQ(queried_.cities.size(), 1u);
  EXPECT_EQ(queried_.cities[0], Gbk("岳阳"));
}

TEST_F(MainWindowTest, TheFollowedPanelShowsTheHandPointerAndItsTooltipFollowsTheForm) {
  HWND panel = Control("画板_关注");
  SendMessageW(panel, WM_SETCURSOR, reinterpret_cast<WPARAM>(panel), MAKELPARAM(HTCLIENT, 0));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  HWND tip = nullptr;
  for (HWND w = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); w != nullptr;
       w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) {
    if (GetWindow(w, GW_OWNER) == window_->hwnd())
      tip = w;
  }
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(GetWindowLongW(tip, GWL_STYLE) & TTS_NOPREFIX);
  EXPECT_TRUE(GetWindowLongW(tip, GWL_STYLE) & TTS_ALWAYSTIP);
  Form().tooltip.Set(Gbk("多云转小雨 & 风"));
  wchar_t text[128] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = window_->hwnd();
  tool.uId = reinterpret_cast<UINT_PTR>(panel);
  tool.lpszText = text;
  SendMessageW(tip, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
  EXPECT_STREQ(text, L"多云转小雨 & 风");
}

// What the accessibility proxy of plain windows reads: the panel's text, its static child's
// text, the items of its list box; read back here with the same calls the proxy makes.
std::vector<std::wstring> ItemsOf(HWND list) {
  std::vector<std::wstring> items;
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t item[256] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
    items.push_back(item);
  }
  return items;
}

TEST_F(MainWindowTest, EachPanelIsNamedAfterItsHeadingAndDescribedByItsTextsOnceTheChangesAreDone) {
  const struct {
    const char* name;
    const wchar_t* heading;
  } panels[] = {{"画板_主", L"今天白天 今天夜间"},
                {"画板_信息", L"日出日落时间 生活指数"},
                {"画板_未来", L"未来4天"},
                {"画板_关注", L"最近关注 临近区县"}};
  for (const auto& panel : panels) {
    EXPECT_EQ(TextOf(Control(panel.name)), panel.heading) << panel.name;
    HWND description = GetDlgItem(Control(panel.name), kPanelDescriptionId);
    ASSERT_NE(description, nullptr) << panel.name;
    EXPECT_EQ(TextOf(description), L"") << panel.name;
  }
  DrawPanel& info = Form().infoPanel;
  info.WriteAt(40, 30, Gbk("晴"));
  info.WriteAt(5, 30, Gbk("日出 06:12"));
  info.WriteAt(5, 60, Gbk("穿衣 & 舒适"));
  info.WriteAt(5, 90, Gbk("将被清除"));
  info.ClearRect(0, 85, 100, 110);
  HWND description = GetDlgItem(Control("画板_信息"), kPanelDescriptionId);
  // Not at every operation: once the program is back in the message loop.
  EXPECT_EQ(TextOf(description), L"");
  Pump();
  EXPECT_EQ(TextOf(description), L"日出 06:12\n晴\n穿衣 & 舒适");
  // The heading is the window's text for the proxy, never painted over the panel's image.
  EXPECT_EQ(TextOf(Control("画板_信息")), L"日出日落时间 生活指数");
}

// The form as laid out at a density: the client area and every control where the form puts
// them in device pixels, each panel's image made at the density and filling its client area
// inside an edge of whole pixels, the fonts made for the density.
void ExpectLaidOutAt(const MainWindow& window, UINT dpi) {
  SCOPED_TRACE(dpi);
  EXPECT_EQ(window.dpi(), dpi);
  RECT client{};
  GetClientRect(window.hwnd(), &client);
  EXPECT_EQ(client.right, ToDevice(kClientWidth, dpi));
  EXPECT_EQ(client.bottom, ToDevice(kClientHeight, dpi));
  for (const ControlSpec& spec : FormControlsTable()) {
    HWND control = window.Control(spec.name);
    const RECT rect = RectInParent(control);
    const RECT place = DeviceRect(spec, dpi);
    EXPECT_EQ(rect.left, place.left) << spec.name;
    switch (spec.kind) {
      case ControlKind::EditBox: {
        // Within its place (one line high in the middle where the line is lower), in the form's
        // font at the density.
        EXPECT_GE(rect.top, place.top);
        EXPECT_LE(rect.bottom, place.bottom);
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        EXPECT_EQ(font.lfHeight, -ToDevice(spec.font->pixelHeight, dpi));
        break;
      }
      case ControlKind::DrawPanel: {
        EXPECT_EQ(rect.top, place.top) << spec.name;
        const DrawPanel* panel = nullptr;
        for (const NamedPanel& named : NamedPanels(Form())) {
          if (named.name == spec.name)
            panel = named.panel;
        }
        ASSERT_NE(panel, nullptr) << spec.name;
        EXPECT_EQ(panel->DeviceScale(), ScaleOf(dpi)) << spec.name;
        RECT inside{};
        GetClientRect(control, &inside);
        const PixelRows image = panel->Canvas().Rows();
        EXPECT_EQ(inside.right, image.width) << spec.name;
        EXPECT_EQ(inside.bottom, image.height) << spec.name;
        EXPECT_EQ(rect.right - rect.left - inside.right, spec.border == 0 ? 0 : 2 * LineWidth(dpi))
            << spec.name;
        EXPECT_NEAR(rect.right, place.right, 1) << spec.name;
        break;
      }
      default:
        EXPECT_EQ(rect.top, place.top) << spec.name;
        EXPECT_EQ(rect.right, place.right) << spec.name;
        EXPECT_EQ(rect.bottom, place.bottom) << spec.name;
    }
  }
}

// scripts/test windows runs this once more on a screen of twice the form's density.
TEST_F(MainWindowTest, TheWindowComesUpAtItsScreensDensity) {
  window_->FixSizeCentreAndShow();
  Pump();
  ExpectLaidOutAt(*window_, GetDpiForSystem());
}

TEST_F(MainWindowTest, MovedToAScreenOfAnotherDensityTheFormIsLaidOutThereAndTakesPressesThere) {
  CitySlots.Set(1, Gbk("岳阳"));
  DrawPanel& followed = Form().followedPanel;
  followed.WriteAt(10, 28, Gbk("岳阳"));
  window_->FixSizeCentreAndShow();
  Pump();
  const std::size_t operations = followed.Ops().size();
  for (const UINT dpi : {192u, 144u, GetDpiForSystem()}) {
    RECT place{};
    GetWindowRect(window_->hwnd(), &place);
    SendMessageW(window_->hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&place));
    Pump();
    ExpectLaidOutAt(*window_, dpi);
    // Drawn anew from what the panel holds; nothing was asked of it.
    EXPECT_EQ(followed.Ops().size(), operations);
    // The pointer on the screen comes in device pixels: (ToDevice(1), ...) is the form's
    // column 1, inside the first row's band; the device pixel before it is column 0, in none.
    queried_.cities.clear();
    HWND panel = Control("画板_关注");
    const int y = ToDevice(30, dpi);
    SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ToDevice(1, dpi) - 1, y));
    EXPECT_TRUE(queried_.cities.empty()) << dpi;
    SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ToDevice(1, dpi), y));
    ASSERT_EQ(queried_.cities.size(), 1u) << dpi;
    EXPECT_EQ(queried_.cities[0], Gbk("岳阳"));
  }
}

// Counts the icons a window is handed while the one they replace is already destroyed: the
// window would draw its caption with a dead handle in between.
int g_deadIconsReplaced = 0;

LRESULT CALLBACK WatchIcons(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
  if (message == WM_SETICON) {
    const auto current = reinterpret_cast<HICON>(DefSubclassProc(hwnd, WM_GETICON, wParam, 0));
    ICONINFO info{};
    if (current != nullptr && !GetIconInfo(current, &info)) {
      ++g_deadIconsReplaced;
    } else {
      DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
    }
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

TEST_F(MainWindowTest, TheIconsOfANewDensityReplaceLiveOnes) {
  window_->FixSizeCentreAndShow();
  ASSERT_TRUE(SetWindowSubclass(window_->hwnd(), WatchIcons, 1, 0));
  g_deadIconsReplaced = 0;
  for (const UINT dpi : {192u, 144u, GetDpiForSystem()}) {
    RECT place{};
    GetWindowRect(window_->hwnd(), &place);
    SendMessageW(window_->hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&place));
    EXPECT_NE(SendMessageW(window_->hwnd(), WM_GETICON, ICON_BIG, 0), 0) << dpi;
  }
  RemoveWindowSubclass(window_->hwnd(), WatchIcons, 1);
  EXPECT_EQ(g_deadIconsReplaced, 0);
}

// The window's owned tooltip goes with it when it is closed; the window object that outlives it
// destroys nothing a second time.
TEST_F(MainWindowTest, AClosedWindowLeavesNoHandleToDestroyAgain) {
  const qc::test::DestroyWindowWatch watch;
  ASSERT_TRUE(watch.Watching());
  window_->FixSizeCentreAndShow();
  SendMessageW(window_->hwnd(), WM_CLOSE, 0, 0);
  Pump();
  EXPECT_EQ(window_->hwnd(), nullptr);
  window_.reset();
  EXPECT_EQ(watch.StaleHandles(), 0);
}

// The proxy names a window of its own class after the window's text, which the buttons never draw.
TEST_F(MainWindowTest, TheButtonsAreNamedAfterTheWordsOnThem) {
  EXPECT_EQ(TextOf(Control("超级按钮_搜索")), L"搜索");
  for (const char* name : {"超级按钮1", "超级按钮2", "超级按钮3"})
    EXPECT_EQ(TextOf(Control(name)), L"添加定制") << name;
}

class FollowedRowsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    CitySlots.Set(1, Gbk("岳阳"));
    CitySlots.Set(2, Gbk("北京"));
    Form().followedPanel.WriteAt(10, 28, Gbk("岳阳"));
    Form().followedPanel.WriteAt(10, 56, Gbk("北京"));
    Pump();
    window_->FixSizeCentreAndShow();
    // Under Wine on X the window becomes the active one when the X server's answer comes back,
    // some time after it is shown; the keys go where the focus is once it has.
    ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == window_->hwnd(); }));
    list_ = GetDlgItem(Control("画板_关注"), kFollowedRowListId);
  }
  void Key(WPARAM key) {
    SendMessageW(GetFocus(), WM_KEYDOWN, key, 1);
    Pump();
  }
  int Current() const { return static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0)); }
  HWND list_ = nullptr;
};

TEST_F(FollowedRowsTest, TheRowsAreTheItemsOfAListBoxThatTabReachesAfterTheButtonsAndTheSearchBox) {
  ASSERT_NE(list_, nullptr);
  EXPECT_EQ(ItemsOf(list_), (std::vector<std::wstring>{L"岳阳", L"北京"}));
  EXPECT_EQ(TextOf(GetDlgItem(Control("画板_关注"), kPanelDescriptionId)), L"岳阳\n北京");
  // The form's order of tab stops, the rows last: from the search box round to it again. Each
  // step starts from the control before it: under Wine on X a late focus event from the window's
  // showing may still move the focus between two keys, which says nothing about the order.
  const std::vector<HWND> order{Control("编辑框_搜索"),   list_,
                                Control("超级按钮_搜索"), Control("超级按钮3"),
                                Control("超级按钮2"),     Control("超级按钮1"),
                                Control("编辑框_搜索")};
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == window_->hwnd(); }));
    SetFocus(order[i]);
    Pump();
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), order[i + 1]) << "after tab stop " << i;
    // Coming to the list, the keyboard stands on the first row.
    if (order[i + 1] == list_) {
      EXPECT_EQ(Current(), 0);
    }
  }
}

TEST_F(FollowedRowsTest, TheKeysMoveThroughTheRowsAndChooseOneAsAPressWould) {
  SetFocus(list_);
  Pump();
  const struct {
    WPARAM key;
    int row;
  } moves[] = {{VK_DOWN, 1}, {VK_DOWN, 1}, {VK_UP, 0}, {VK_END, 1}, {VK_HOME, 0}};
  for (const auto& move : moves) {
    Key(move.key);
    EXPECT_EQ(Current(), move.row) << "key " << move.key;
  }
  EXPECT_TRUE(queried_.cities.empty());
  Key(VK_END);
  Key(VK_RETURN);
  ASSERT_EQ(queried_.cities.size(), 1u);
  EXPECT_EQ(queried_.cities[0], Gbk("北京"));
  SetFocus(list_);
  Key(VK_HOME);
  Key(VK_SPACE);
  ASSERT_EQ(queried_.cities.size(), 2u);
  EXPECT_EQ(queried_.cities[1], Gbk("岳阳"));
}

TEST_F(FollowedRowsTest, TheFocusMarkIsPaintedOverThePanelsImageNeverIntoIt) {
  DrawPanel& panel = Form().followedPanel;
  auto imageOf = [&panel] {
    const PixelRows rows = panel.Canvas().Rows();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < rows.height; ++y)
      pixels.insert(pixels.end(), rows.Row(y), rows.Row(y) + rows.width);
    return pixels;
  };
  const std::vector<std::uint32_t> before = imageOf();
  const std::size_t operations = panel.Ops().size();
  SetFocus(list_);
  Key(VK_DOWN);
  HWND window = Control("画板_关注");
  UpdateWindow(window);
  EXPECT_EQ(imageOf(), before);
  EXPECT_EQ(panel.Ops().size(), operations);
  // On the screen the top edge of the second row's band differs from the image somewhere.
  const RECT band = FollowedRowBand(1, 214);
  const PixelRows image = panel.Canvas().Rows();
  HDC dc = GetDC(window);
  auto differing = [&](int y) {
    int count = 0;
    for (int x = band.left + 1; x < band.right - 1; ++x) {
      const std::uint32_t p = image.At(x, y);
      if (GetPixel(dc, x, y) != RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF))
        ++count;
    }
    return count;
  };
  EXPECT_GT(differing(band.top), 50);
  // Above the band the screen shows the image as it is.
  EXPECT_EQ(differing(band.top - 3), 0);
  ReleaseDC(window, dc);
}

}  // namespace
}  // namespace qc::win32
