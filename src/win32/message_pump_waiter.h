#pragma once
// The Win32 window's transfer waiter: while a transfer runs on its worker thread, the window
// keeps painting (a panel drawn so far, a window uncovered) and takes no input. Keyboard and
// mouse messages that arrive meanwhile are discarded, as a window that blocked would never have
// seen them as commands; other posted messages (a close request) wait for the message loop.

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

}  // namespace qc::win32
