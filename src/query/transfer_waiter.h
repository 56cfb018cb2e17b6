#pragma once
// How the user-interface thread waits for a network transfer. With a waiter installed the
// transfer runs on a worker thread while the waiter keeps the window painting and takes no
// input, so a query is still never entered twice; without one the transfer runs on the calling
// thread, which blocks. The window installs its waiter (the Qt one in app/, the Win32 one in
// win32/); query code stays free of the toolkit.

#include <functional>

namespace qc {

class TransferWaiter {
 public:
  virtual ~TransferWaiter() = default;
  // Returns once finished() is true. It may repaint the window, but must run nothing that
  // could start a query: no input reaches a handler meanwhile.
  virtual void Wait(const std::function<bool()>& finished) = 0;
  // Called from the worker thread once finished() has become true, to end a Wait that sleeps.
  virtual void Wake() = 0;
};

// nullptr removes the waiter. The caller keeps it alive while installed.
void SetTransferWaiter(TransferWaiter* waiter);

// Runs work to its end: on a worker thread under the installed waiter, or here without one (or
// when no thread can be started).
void RunTransfer(const std::function<void()>& work);

}  // namespace qc
