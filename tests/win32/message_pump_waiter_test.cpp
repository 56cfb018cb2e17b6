// The window's transfer waiter: while a transfer runs on its worker thread the window paints,
// takes no input but a close, which it holds, and keeps its other posted messages for the
// message loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <thread>

#include "query/transfer_waiter.h"
#include "win32/message_pump_waiter.h"

namespace qc::win32 {
namespace {

int g_paints = 0;
int g_keys = 0;
int g_clicks = 0;

LRESULT CALLBACK RecordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
      ++g_paints;
      return 0;
    }
    case WM_KEYDOWN:
      ++g_keys;
      return 0;
    case WM_LBUTTONDOWN:
      ++g_clicks;
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class MessagePumpWaiterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QingchuangWaiterTest";
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, L"QingchuangWaiterTest", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                              0, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    // Whatever the window has queued from its creation is handled before the test starts.
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&message);
    g_paints = g_keys = g_clicks = 0;
    SetTransferWaiter(&waiter_);
  }
  void TearDown() override {
    SetTransferWaiter(nullptr);
    DestroyWindow(window_);
  }

  MessagePumpWaiter waiter_;
  HWND window_ = nullptr;
};

TEST_F(MessagePumpWaiterTest, TheWindowPaintsAndTakesNoInputWhileTheTransferRuns) {
  const DWORD uiThread = GetCurrentThreadId();
  DWORD workThread = 0;
  PostMessageW(window_, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(window_, WM_APP, 0, 0);
  InvalidateRect(window_, nullptr, FALSE);
  RunTransfer([&] {
    workThread = GetCurrentThreadId();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  EXPECT_NE(workThread, 0u);
  EXPECT_NE(workThread, uiThread) << "the transfer ran on the window's thread";
  EXPECT_GE(g_paints, 1) << "the window did not paint while it waited";
  EXPECT_EQ(g_keys, 0);
  EXPECT_EQ(g_clicks, 0);
  // The input is gone; the other message waits for the loop.
  MSG message{};
  EXPECT_FALSE(PeekMessageW(&message, window_, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_FALSE(PeekMessageW(&message, window_, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
  EXPECT_TRUE(PeekMessageW(&message, window_, WM_APP, WM_APP, PM_REMOVE));
}

// A close is no command that a blocked window would have missed: asked for during the transfer,
// it is held for the message loop, once, for the window the input went to.
TEST_F(MessagePumpWaiterTest, AskingToCloseDuringTheTransferIsHeldForTheLoop) {
  HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, window_,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(child, nullptr);
  const LPARAM altDown = 1 | (KF_ALTDOWN << 16);
  struct Row {
    const char* rule;
    HWND target;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool closes;
  };
  const Row rows[] = {
      {"Escape", window_, WM_KEYDOWN, VK_ESCAPE, 1, true},
      {"Escape in a control closes its window", child, WM_KEYDOWN, VK_ESCAPE, 1, true},
      {"Alt+F4", window_, WM_SYSKEYDOWN, VK_F4, altDown, true},
      {"the close button", window_, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(190, 5), true},
      {"F4 alone", window_, WM_KEYDOWN, VK_F4, 1, false},
      {"Alt+F5", window_, WM_SYSKEYDOWN, VK_F5, altDown, false},
      {"a press on the caption", window_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(50, 5), false},
  };
  for (const Row& row : rows) {
    PostMessageW(row.target, row.message, row.wParam, row.lParam);
    PostMessageW(row.target, row.message, row.wParam, row.lParam);
    RunTransfer([] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
    MSG message{};
    EXPECT_EQ(PeekMessageW(&message, window_, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0, row.closes)
        << row.rule;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << row.rule;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) << row.rule;
    EXPECT_EQ(g_keys + g_clicks, 0) << row.rule;
  }
}

TEST_F(MessagePumpWaiterTest, AQuickTransferEndsTheWaitAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  int runs = 0;
  RunTransfer([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

}  // namespace
}  // namespace qc::win32
