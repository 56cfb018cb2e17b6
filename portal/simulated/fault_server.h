#pragma once
// The portal simulator with its faults, for testing the program's client (Linux only; the
// Windows client is tested against it from under Wine): cpp-httplib over its own sockets, serving
// the simulated table's pages, the condition icons and every fault of fault_bodies.h, with knobs
// to set bodies and delays, and a log of every request head exactly as it arrived, raw GBK bytes
// included. The log grows for the server's lifetime: it is never the product's server (that is
// portal/server/portal_server.h).
//
//   GET /search.php?...city=NAME...   NAME is the GBK city name, sent raw or percent-encoded
//                                     (both are accepted); a page set with SetCityPage, a fault,
//                                     the page of that city, or the 404 page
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

#include "portal/server/city_pages.h"
#include "portal/server/portal_request.h"
#include "portal/simulated/fault_bodies.h"

namespace qc::portal {

struct FaultServerOptions {
  int port = 0;  // 0 picks a free port
  // Sees each request head as soon as it has arrived, before the answer, on the connection's
  // thread.
  std::function<void(const LoggedRequest&)> observer = {};
  CityPages pages = {};  // the simulated table's when empty
};

class FaultServer {
 public:
  // Port 0 picks a free port. Throws std::runtime_error when the port cannot be bound.
  explicit FaultServer(int port = 0, std::function<void(const LoggedRequest&)> observer = {});
  explicit FaultServer(FaultServerOptions options);
  // Stops listening, cuts open connections and wakes delayed answers; returns within a fraction
  // of a second even while a fault handler is stalling.
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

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
