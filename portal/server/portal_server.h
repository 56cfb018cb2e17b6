#pragma once
// The portal's server, the same on Linux and Windows: HTTP/1.x on 127.0.0.1 (Boost.Beast over
// Asio) that answers city requests from `pages`, the condition icons from the embedded pictures,
// and the 404 page otherwise. It runs in background threads from construction to destruction and
// keeps nothing of a request once it is answered; an observer, if given, sees each head.
//
//   GET|HEAD /search.php?...city=NAME...   NAME is the GBK city name, sent raw or percent-encoded;
//                                          the page from `pages`, or the 404 page
//   GET|HEAD /images/yb3/78_78/NAME.png    the picture NAME.png from assets/conditions, or the
//                                          404 page; zhenxue is never served
//   anything else                          the 404 page
//
// Requests a browser sends on behalf of a web page (an Origin header, or Sec-Fetch-Site other
// than none or same-origin) are refused with 403 and never reach `pages`.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "portal/server/city_pages.h"
#include "portal/server/portal_request.h"

namespace qc::portal {

// Sees each request head as it arrived, before the answer, on one of the server's I/O threads.
using RequestObserver = std::function<void(const LoggedRequest&)>;

// What one client may cost the server, and what the server runs on.
struct ServerLimits {
  // The whole head of a new connection's request must arrive within this time.
  std::chrono::milliseconds headTime{10000};
  // After an answer on a kept-alive connection, the next head must arrive within this time.
  std::chrono::milliseconds idleTime{5000};
  // Sending one answer may take this long.
  std::chrono::milliseconds sendTime{10000};
  std::size_t maxHeadBytes = 16 * 1024;
  // Above this many connections the oldest idle one, or else the slowest to send its head, is
  // closed for the newcomer.
  std::size_t maxConnections = 128;
  int ioThreads = 2;
  // Threads that call `pages`, and how many city requests may wait for one (more get 503).
  int pageThreads = 4;
  std::size_t maxWaitingPages = 256;
};

struct PortalOptions {
  int port = 0;  // 0 picks a free port
  // A socket already bound and listening (systemd's socket activation, Linux only), used instead
  // of binding `port`; the server takes it over.
  int listenFd = -1;
  CityPages pages = {};  // none: every city is unknown
  RequestObserver observer = {};
  ServerLimits limits = {};
};

class PortalServer {
 public:
  // Throws std::runtime_error when the port cannot be bound.
  explicit PortalServer(PortalOptions options);
  // Stops listening and cuts open connections; waits for `pages` calls under way.
  ~PortalServer();
  PortalServer(const PortalServer&) = delete;
  PortalServer& operator=(const PortalServer&) = delete;

  int Port() const;
  std::string Host() const;  // "127.0.0.1:PORT"

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qc::portal
