#pragma once
// One connection of the product server: it reads request heads within their time and size,
// answers each (city pages through the page workers, icons and errors at once) and keeps the
// connection for the next request while the client wants it. It keeps no request after its
// answer.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/span_body.hpp>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "portal/server/city_pages.h"
#include "portal/server/connection_cap.h"
#include "portal/server/page_workers.h"
#include "portal/server/portal_server.h"
#include "portal/server/request_route.h"

namespace qc::portal {

// What every connection of one server shares.
struct ServingShared {
  // Takes the pages and the observer out of the options.
  explicit ServingShared(PortalOptions& options)
      : limits(options.limits),
        pages(std::move(options.pages)),
        observer(std::move(options.observer)),
        cap(options.limits.maxConnections),
        workers(options.limits.pageThreads, options.limits.maxWaitingPages) {}

  const ServerLimits limits;
  const CityPages pages;
  const RequestObserver observer;
  ConnectionCap cap;
  PageWorkers workers;
  std::atomic<ConnectionCap::Id> nextId{1};
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  // The socket's executor must be a strand of its own.
  HttpSession(boost::asio::ip::tcp::socket socket, ServingShared& shared);
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  void Start();

 private:
  void Admit();
  void ReadHead(std::chrono::milliseconds time);
  void OnHead(boost::system::error_code error, std::size_t size);
  void Answer(const Route& route);
  void AskPages(const Route& route);
  void Send(unsigned status, std::string_view type, std::string_view body, const Route& route);
  void OnSent(boost::system::error_code error, bool keepAlive);
  // Ends the connection gracefully: what the client still sends is read and dropped for a
  // moment, since closing a socket with unread bytes resets it, and a reset can overtake the
  // answer.
  void Finish();
  void Drain();

  boost::beast::tcp_stream stream_;
  ServingShared& shared_;
  const ConnectionCap::Id id_;
  std::string buffer_;
  std::shared_ptr<const std::string> page_;  // the body being sent, when it is a page
  boost::beast::http::response<boost::beast::http::span_body<const char>> response_;
  std::array<char, 4096> drain_{};
  std::size_t drained_ = 0;
};

}  // namespace qc::portal
