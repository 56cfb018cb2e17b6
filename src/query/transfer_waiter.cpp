#include "query/transfer_waiter.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace qc {
namespace {

TransferWaiter* g_waiter = nullptr;

}  // namespace

void SetTransferWaiter(TransferWaiter* waiter) {
  g_waiter = waiter;
}

void RunTransfer(const std::function<void()>& work) {
  TransferWaiter* const waiter = g_waiter;
  if (waiter == nullptr) {
    work();
    return;
  }
  std::atomic<bool> finished = false;
  std::thread worker;
  try {
    worker = std::thread([&] {
      work();
      finished.store(true);
      waiter->Wake();
    });
  } catch (const std::system_error&) {
    // No thread to be had: the transfer blocks the window as it always did, but it runs.
    work();
    return;
  }
  waiter->Wait([&] { return finished.load(); });
  worker.join();
}

}  // namespace qc
