#pragma once
// The portal's server: a real HTTP/1.x server on 127.0.0.1 that serves the city pages of a
// source (the simulated table by default), the condition icons, and, for the tests, the faults of
// fault_bodies.h. It runs in background threads from construction to destruction and logs every
// request head exactly as it arrived, raw GBK bytes included. It knows nothing about the program
// that queries it.
//
// One implementation per platform. On Linux (portal_server_posix.cpp) it is cpp-httplib over our
// own sockets, with every fault. On Windows (portal_server_win32.cpp) it is a small Winsock server
// for the product path: GET only, one connection per request, a thread per connection; the fault
// names are never served there, whatever `faults` says, the fault settings below change nothing,
// and `listenFd` is not used. The faults exist to test the client, and the client is tested
// against the Linux server, also from under Wine.
//
//   GET /search.php?...city=NAME...   NAME is the GBK city name, sent raw or percent-encoded
//                                     (both are accepted); a page set with SetCityPage, a fault,
//                                     the source's page of that city, or the 404 page
//   GET /images/yb3/78_78/NAME.png    the picture NAME.png from assets/conditions (NAME is e.g.
//                                     duoyun or duoyun_1), an icon fault (by its name, or for
//                                     every icon after SetIconFault), one set with SetIcon, or
//                                     the 404 page; zhenxue is never served
//   anything else                     the 404 page

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "portal/server/portal_request.h"
#include "portal/server/served_content.h"
#include "portal/simulated/fault_bodies.h"

namespace qc::portal {

using RequestObserver = std::function<void(const LoggedRequest&)>;

struct PortalOptions {
  int port = 0;  // 0 picks a free port
  // A socket already bound and listening (handed over by the service manager), used instead of
  // binding `port`; the server takes it over.
  int listenFd = -1;
  RequestObserver observer = {};
  // The simulated table's pages when empty.
  CityPageSource pages = {};
  // The fault names of fault_bodies.h and SetIconFault: test behaviour, off for real weather.
  bool faults = true;
};

class PortalServer {
 public:
  // Port 0 picks a free port. Throws std::runtime_error when the port cannot be bound. The
  // observer, if any, sees each request head as soon as it has arrived, before the answer, on the
  // connection's thread.
  explicit PortalServer(int port = 0, RequestObserver observer = {});
  explicit PortalServer(PortalOptions options);
  // Stops listening, cuts open connections and wakes delayed answers; returns within a fraction
  // of a second even while a fault handler is stalling.
  ~PortalServer();
  PortalServer(const PortalServer&) = delete;
  PortalServer& operator=(const PortalServer&) = delete;

  int Port() const;
  std::string Host() const;  // "127.0.0.1:PORT"

  std::vector<LoggedRequest> Requests() const;
  void ClearRequests();
  // Percent-decoded `city` values of the city-page requests, in order.
  std::vector<std::string> CityRequests() const;
  // Names of the icon requests (the file name without ".png", percent-decoded), in order.
  std::vector<std::string> IconRequests() const;

  // Serve exactly these bytes, with status 200, for this GBK city name or icon name (without
  // ".png"). They take precedence over the table, the icons and the faults.
  void SetCityPage(std::string gbkCity, std::string body);
  void SetIcon(std::string name, std::string body);

  void SetSlowDelay(std::chrono::milliseconds delay);  // fault-slow, 3 s by default
  // fault-stall and fault-iconstall, 120 s by default
  void SetStallDelay(std::chrono::milliseconds delay);
  void SetDripInterval(std::chrono::milliseconds interval);  // fault-icondrip, 1 s by default
  // Answers every icon request with this fault, whatever its name (SetIcon bodies aside), as a
  // portal whose picture server is broken does; nullopt serves the icons again. Icon faults
  // are in fault_bodies.h.
  void SetIconFault(std::optional<IconFault> fault);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qc::portal
