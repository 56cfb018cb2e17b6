#pragma once
// The Win32 window's transfer waiter: while a transfer runs on its worker thread, the window
// keeps painting (a panel drawn so far, a window uncovered) and takes no input. Keyboard and
// mouse messages that arrive meanwhile are discarded, as a window that blocked would never have
// seen them as commands, except a request to close the window (the close button, Alt+F4,
// Escape): that one cancels the query and is carried out once it has ended, as the Qt window
// does. Other posted messages wait for the message loop.

#include <windows.h>

#include "query/transfer_waiter.h"

namespace qc::win32 {

class MessagePumpWaiter : public TransferWaiter {
 public:
  MessagePumpWaiter();
  ~MessagePumpWaiter() override;
  MessagePumpWaiter(const MessagePumpWaiter&) = delete;
  MessagePumpWaiter& operator=(const MessagePumpWaiter&) = delete;

  void Wait(const std::function<bool()>& finished) override;
  void Wake() override;

 private:
  HANDLE wake_;
};

// Installs the program's waiter for the life of the process.
void InstallMessagePumpWaiter();

// True while a transfer is waited for: a window closed now would leave the query drawing into
// a window on its way out.
bool WaitingForTransfer();
// Closes the top-level window once the message loop runs again, after the query: WM_CLOSE goes
// to the queue, which only the message loop reads. Once, however often it is asked. The running
// query is cancelled, so that the close comes within a moment.
void HoldClose(HWND window);

}  // namespace qc::win32
