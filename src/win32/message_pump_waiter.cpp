#include "win32/message_pump_waiter.h"

#include "query/query_cancel.h"

namespace qc::win32 {
namespace {

int g_waits = 0;

// Whether an input message asks to close its window: Escape, which every control of the form
// answers so; Alt+F4; a press on the caption's close button.
bool AsksToClose(const MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
      return message.wParam == VK_ESCAPE;
    case WM_SYSKEYDOWN:
      return message.wParam == VK_F4 && (HIWORD(message.lParam) & KF_ALTDOWN) != 0;
    case WM_NCLBUTTONDOWN:
      return message.wParam == HTCLOSE;
  }
  return false;
}

// Removes every queued message in the range without handling it; a request to close among them
// is held.
void DiscardInput(UINT first, UINT last) {
  MSG message{};
  while (PeekMessageW(&message, nullptr, first, last, PM_REMOVE)) {
    if (message.hwnd != nullptr && AsksToClose(message))
      HoldClose(GetAncestor(message.hwnd, GA_ROOT));
  }
}

}  // namespace

MessagePumpWaiter::MessagePumpWaiter() : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

MessagePumpWaiter::~MessagePumpWaiter() {
  if (wake_ != nullptr)
    CloseHandle(wake_);
}

void MessagePumpWaiter::Wait(const std::function<bool()>& finished) {
  ++g_waits;
  while (!finished()) {
    // Sent messages are handled inside the wait itself; painting and input wake it. The time
    // limit keeps a lost wake-up from hanging the window.
    MsgWaitForMultipleObjects(wake_ != nullptr ? 1 : 0, &wake_, FALSE, 50,
                              QS_PAINT | QS_INPUT | QS_SENDMESSAGE);
    DiscardInput(WM_KEYFIRST, WM_KEYLAST);
    DiscardInput(WM_MOUSEFIRST, WM_MOUSELAST);
    DiscardInput(WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK);
    MSG message{};
    while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
      DispatchMessageW(&message);
  }
  --g_waits;
}

void MessagePumpWaiter::Wake() {
  if (wake_ != nullptr)
    SetEvent(wake_);
}

void InstallMessagePumpWaiter() {
  static MessagePumpWaiter waiter;
  SetTransferWaiter(&waiter);
}

bool WaitingForTransfer() {
  return g_waits > 0;
}

void HoldClose(HWND window) {
  // The transfers still running end at once, rather than when the query's time budget does.
  CancelRunningQuery();
  MSG queued{};
  if (window != nullptr && !PeekMessageW(&queued, window, WM_CLOSE, WM_CLOSE, PM_NOREMOVE))
    PostMessageW(window, WM_CLOSE, 0, 0);
}

}  // namespace qc::win32
