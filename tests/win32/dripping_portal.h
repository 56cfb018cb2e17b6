#pragma once
// A portal that never finishes a page: it answers each connection with a status line and then
// one byte of body every 100 ms, for up to a minute. A query against it runs until its time
// budget ends, unless it is cancelled. Listens on 127.0.0.1 on a port of its own; serves one
// connection at a time and nothing else.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace qc::test {

class DrippingPortal {
 public:
  DrippingPortal();
  ~DrippingPortal();
  DrippingPortal(const DrippingPortal&) = delete;
  DrippingPortal& operator=(const DrippingPortal&) = delete;

  // "127.0.0.1:PORT"; empty when no socket could be opened.
  std::string Host() const { return host_; }

 private:
  void Serve();

  std::uintptr_t
      listening_;  // a SOCKET, which <winsock2.h> must be included for before <windows.h>
  std::string host_;
  std::atomic<bool> stopping_ = false;
  std::thread server_;
};

}  // namespace qc::test
