/*
 * Runs the portal server on Boost.Asio. The constructor binds the listening socket, starts one
 * chain of accepts, and then starts a pool of threads that all run one I/O context; the destructor
 * stops these in reverse order. Each accepted socket gets its own strand and an HttpSession, and
 * every session uses the same ServingShared. The work guard keeps the threads running while the
 * context has nothing pending.
 */
#include "portal/server/portal_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <algorithm>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "portal/server/http_session.h"
#include "portal/server/listening_socket.h"

namespace qc::portal {
namespace {

namespace net = boost::asio;

// Out of descriptors, the server waits this long before it accepts again, instead of spinning.
constexpr std::chrono::milliseconds kAcceptPause{20};

}  // namespace

class PortalServer::Impl {
 public:
  explicit Impl(PortalOptions options);
  ~Impl();

  // The port actually bound, read back after listening, so a requested port of 0 becomes the one
  // the system picked.
  int port_ = 0;

 private:
  void Accept();

  // Declared first so that it outlives the connections the I/O context still holds.
  ServingShared shared_;
  net::io_context io_;
  net::ip::tcp::acceptor acceptor_;
  net::steady_timer acceptPause_;
  std::optional<net::executor_work_guard<net::io_context::executor_type>> work_;
  std::vector<std::thread> threads_;
};

// A thread count of zero or less still gets one thread. The accept pause timer runs on the
// acceptor's strand, so an accept handler and a pause handler never run at the same time.
PortalServer::Impl::Impl(PortalOptions options)
    : shared_(options),
      io_(std::max(options.limits.ioThreads, 1)),
      acceptor_(net::make_strand(io_)),
      acceptPause_(acceptor_.get_executor()) {
  OpenListening(acceptor_, options.port, options.listenFd);
  port_ = acceptor_.local_endpoint().port();
  // Set before the threads start, so io_.run() does not return just because the context has no
  // work.
  work_.emplace(io_.get_executor());
  Accept();
  // If a thread cannot be started, the threads already running are stopped and joined before the
  // rethrow, because destroying a joinable std::thread calls std::terminate.
  try {
    for (int i = 0; i < std::max(options.limits.ioThreads, 1); ++i)
      threads_.emplace_back([this] { io_.run(); });
  } catch (const std::system_error&) {
    io_.stop();
    for (std::thread& thread : threads_)
      thread.join();
    throw;
  }
}

// The context is stopped and its threads joined before the workers stop. No handler is then left
// to run against members that are being destroyed.
PortalServer::Impl::~Impl() {
  io_.stop();
  for (std::thread& thread : threads_)
    thread.join();
  // The pages under way finish; their answers are posted to the stopped context, which drops
  // them with the connections it still holds.
  shared_.workers.Stop();
  boost::system::error_code ignored;
  acceptor_.close(ignored);
}

void PortalServer::Impl::Accept() {
  acceptor_.async_accept(net::make_strand(io_),
                         [this](boost::system::error_code error, net::ip::tcp::socket socket) {
                           // The acceptor was closed or cancelled. The chain ends here and no
                           // further accept is posted.
                           if (error == net::error::operation_aborted)
                             return;
                           if (!error) {
                             std::make_shared<HttpSession>(std::move(socket), shared_)->Start();
                             Accept();
                             return;
                           }
                           // Any other accept error, running out of descriptors for example,
                           // retries after kAcceptPause. A wait that ends in an error, such as one
                           // aborted by a stop, ends the chain.
                           acceptPause_.expires_after(kAcceptPause);
                           acceptPause_.async_wait([this](boost::system::error_code waited) {
                             if (!waited)
                               Accept();
                           });
                         });
}

PortalServer::PortalServer(PortalOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

PortalServer::~PortalServer() = default;

int PortalServer::Port() const {
  return impl_->port_;
}

std::string PortalServer::Host() const {
  return "127.0.0.1:" + std::to_string(impl_->port_);
}

}  // namespace qc::portal
