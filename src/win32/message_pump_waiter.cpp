#include "win32/message_pump_waiter.h"

namespace qc::win32 {
namespace {

// Removes every queued message in the range without handling it.
void DiscardMessages(UINT first, UINT last) {
  MSG message{};
  while (PeekMessageW(&message, nullptr, first, last, PM_REMOVE)) {
  }
}

}  // namespace

MessagePumpWaiter::MessagePumpWaiter() : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

MessagePumpWaiter::~MessagePumpWaiter() {
  if (wake_ != nullptr)
    CloseHandle(wake_);
}

void MessagePumpWaiter::Wait(const std::function<bool()>& finished) {
  while (!finished()) {
    // Sent messages are handled inside the wait itself; painting and input wake it. The time
    // limit keeps a lost wake-up from hanging the window.
    MsgWaitForMultipleObjects(wake_ != nullptr ? 1 : 0, &wake_, FALSE, 50,
                              QS_PAINT | QS_INPUT | QS_SENDMESSAGE);
    DiscardMessages(WM_KEYFIRST, WM_KEYLAST);
    DiscardMessages(WM_MOUSEFIRST, WM_MOUSELAST);
    DiscardMessages(WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK);
    MSG message{};
    while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
      DispatchMessageW(&message);
  }
}

void MessagePumpWaiter::Wake() {
  if (wake_ != nullptr)
    SetEvent(wake_);
}

void InstallMessagePumpWaiter() {
  static MessagePumpWaiter waiter;
  SetTransferWaiter(&waiter);
}

}  // namespace qc::win32
