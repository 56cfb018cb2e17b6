/*
 * Runs the fault simulator: an accept thread polls the listening socket and a stop eventfd and
 * gives each accepted connection its own thread, which drives cpp-httplib's request processing
 * over a ConnectionStream. The pre-routing handler sends every GET and HEAD to Handle, which
 * answers a city page, an icon or the 404 page. For both kinds, bodies set by the caller come
 * first, then faults, then the table's pages or the served icons. The log, the settings, stopping_
 * and the connection list are all guarded by mutex_. The destructor sets stopping_, wakes every
 * waiting fault through wake_ and the accept thread through the eventfd, then cuts and joins the
 * connections.
 */
#include "portal/simulated/fault_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

#include "portal/page/not_found_page.h"
#include "portal/server/served_content.h"
#include "portal/simulated/connection_stream.h"
#include "portal/simulated/fault_bodies.h"
#include "portal/simulated/table_pages.h"

namespace qc::portal {
namespace {

// Content type of every HTML answer here, the 404 page and the icon error page included.
constexpr std::string_view kHtml = kPageType;
// Accept closes a new socket at once when this many connections are still alive after finished
// ones are reaped.
constexpr int kMaxConnections = 128;
// The last permitted request is processed with its close flag set, so its answer ends the
// connection.
constexpr int kMaxRequestsPerConnection = 100;
// How long a connection may sit idle between requests before its thread ends it.
constexpr std::chrono::seconds kKeepAlive{5};
// Time the reset fault leaves the client to read the partial body before the RST arrives.
constexpr std::chrono::milliseconds kResetGrace{100};

// The connection whose request the current thread is answering; fault handlers use it.
thread_local ConnectionStream* tConnection = nullptr;

// Gives the simulator the library's request parsing, routing and response writing while it keeps
// the sockets itself: that is what lets it see raw request bytes and reset a connection.
class HttpEngine : public httplib::Server {
 public:
  using httplib::Server::process_request;
  // The library stops streaming a body once this no longer names a socket.
  void SetListening(int fd) { svr_sock_ = fd; }
};

// A socket bound to 127.0.0.1:port and listening; throws when the port is taken.
int Listen(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    throw std::runtime_error("portal: cannot create a socket");
  // Lets a test bind a port again while earlier connections to it linger in TIME_WAIT.
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Port 0 lets the kernel choose; the constructor reads the chosen port back with getsockname.
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 64) != 0) {
    // errno is copied before close(), which could overwrite it.
    std::string reason = std::strerror(errno);
    ::close(fd);
    throw std::runtime_error("portal: cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
                             reason);
  }
  // The caller owns the descriptor; the destructor closes it.
  return fd;
}

void NotFound(httplib::Response& res) {
  res.status = 404;
  res.set_content(NotFoundBody(), std::string(kHtml));
}

}  // namespace

class FaultServer::Impl {
 public:
  explicit Impl(FaultServerOptions options);
  ~Impl();

  int port_ = 0;
  std::function<void(const LoggedRequest&)> observer_;
  CityPages pages_;
  // Mutable so the const FaultServer::Requests can lock it.
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // delayed answers wait on it, and stop waiting at shutdown
  bool stopping_ = false;
  // Grows with every request head for the server's lifetime; only ClearRequests empties it.
  std::vector<LoggedRequest> log_;
  // Keyed by the exact bytes given to SetCityPage, compared with the decoded city value of each
  // request.
  std::map<std::string, std::string> cityPages_;
  std::map<std::string, std::string> icons_;
  std::chrono::milliseconds slowDelay_{3000};
  std::chrono::milliseconds stallDelay_{120000};
  std::chrono::milliseconds dripInterval_{1000};
  // When set, replaces any fault named by the icon request, but SetIcon bodies still come first.
  std::optional<IconFault> iconFault_;

 private:
  // Written by its serving thread under mutex_: fd becomes -1 after close and done is set last,
  // which is what ReapFinished waits for.
  struct Connection {
    int fd = -1;
    std::thread thread;
    bool done = false;
  };

  void Accept();
  void Serve(Connection& connection);
  void ReapFinished();
  void OnHead(std::string_view head);
  void Handle(const httplib::Request& req, httplib::Response& res);
  void ServeCity(const std::string& city, httplib::Response& res);
  void ServeCityFault(CityFault fault, httplib::Response& res);
  void ServeIcon(const std::string& name, httplib::Response& res);
  void ServeIconFault(IconFault fault, httplib::Response& res);
  // Waits up to `delay`; false when the server began to stop meanwhile.
  bool Pause(std::chrono::milliseconds delay);

  // Used only for parsing, routing and writing; it never opens a socket of its own.
  HttpEngine engine_;
  int listenFd_ = -1;
  int wakeFd_ = -1;
  std::thread acceptThread_;
  // A list, so the reference each serving thread holds to its entry stays valid while other
  // entries are added or erased.
  std::list<Connection> connections_;
};

FaultServer::Impl::Impl(FaultServerOptions options)
    : observer_(std::move(options.observer)),
      pages_(options.pages ? std::move(options.pages) : TablePages()) {
  listenFd_ = Listen(options.port);
  sockaddr_in address{};
  socklen_t length = sizeof address;
  // If getsockname fails, port_ stays 0.
  if (::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
      address.sin_family == AF_INET)
    port_ = ntohs(address.sin_port);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
  if (wakeFd_ < 0) {
    ::close(listenFd_);
    throw std::runtime_error("portal: cannot create the stop event");
  }

  // The library streams content-provider bodies only while this names a socket; the destructor
  // sets -1 to stop them.
  engine_.SetListening(listenFd_);
  // Other methods are left unhandled, so the library answers them itself.
  engine_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (req.method != "GET" && req.method != "HEAD")
      return httplib::Server::HandlerResponse::Unhandled;
    Handle(req, res);
    return httplib::Server::HandlerResponse::Handled;
  });
  // A constructor that throws runs no destructor, so both descriptors are closed here before
  // rethrowing.
  try {
    acceptThread_ = std::thread([this] { Accept(); });
  } catch (const std::system_error&) {
    ::close(listenFd_);
    ::close(wakeFd_);
    throw;
  }
}

FaultServer::Impl::~Impl() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that Pause's predicate and Serve's check see it.
    stopping_ = true;
  }
  // Ends every Pause at once; stalled and dripping answers return early.
  wake_.notify_all();
  // An eventfd write fails only when its counter would overflow, which one write cannot do.
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(wakeFd_, &one, sizeof one);
  // Once joined, no connection can be added, so the list is stable from here on.
  acceptThread_.join();
  // Makes providers still streaming a body stop.
  engine_.SetListening(-1);
  {
    std::lock_guard lock(mutex_);
    // shutdown and not close: each serving thread still closes its own descriptor, and holding
    // mutex_ keeps an fd from being closed and reused between the check and the call.
    for (Connection& connection : connections_) {
      if (connection.fd >= 0)
        ::shutdown(connection.fd, SHUT_RDWR);
    }
  }
  // Only the accept thread adds or removes entries, and it has ended.
  for (Connection& connection : connections_)
    connection.thread.join();
  ::close(listenFd_);
  ::close(wakeFd_);
}

void FaultServer::Impl::Accept() {
  for (;;) {
    pollfd entries[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    // No timeout: only a connection or the stop event wakes it. EINTR is retried; any other poll
    // error ends accepting.
    if (::poll(entries, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    // The stop event wins even when a connection is also waiting.
    if (entries[1].revents != 0)
      return;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // Out of descriptors: give the connections a moment to end instead of spinning.
      if (errno == EMFILE || errno == ENFILE)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    std::lock_guard lock(mutex_);
    ReapFinished();
    // A connection accepted while the destructor is starting is closed instead of served.
    if (stopping_ || connections_.size() >= static_cast<std::size_t>(kMaxConnections)) {
      ::close(fd);
      continue;
    }
    Connection& connection = connections_.emplace_back();
    connection.fd = fd;
    try {
      // The thread starts under mutex_, so Serve cannot mark its entry done before the entry is
      // complete.
      connection.thread = std::thread([this, &connection] { Serve(connection); });
    } catch (const std::system_error&) {
      // No thread to be had: refuse this client rather than stop serving the others.
      ::close(fd);
      connections_.pop_back();
    }
  }
}

// Called with mutex_ held. A thread that set done has already released the mutex and only needs to
// return, so join is short.
void FaultServer::Impl::ReapFinished() {
  for (auto it = connections_.begin(); it != connections_.end();) {
    if (it->done) {
      it->thread.join();
      it = connections_.erase(it);
    } else {
      ++it;
    }
  }
}

void FaultServer::Impl::Serve(Connection& connection) {
  const int fd = connection.fd;
  bool reset = false;
  {
    // The callback logs each request head as the stream sees it, before it is answered.
    ConnectionStream stream(fd, [this](std::string_view head) { OnHead(head); });
    // Lets providers running on this thread ask for a reset of this connection.
    tConnection = &stream;
    // Answers are never compressed or cut into ranges: clients compare bodies byte for byte.
    const auto plain = [](httplib::Request& req) {
      req.headers.erase("Accept-Encoding");
      req.ranges.clear();
    };
    try {
      for (int served = 0; served < kMaxRequestsPerConnection; ++served) {
        // From the second request on, a connection idle for kKeepAlive is closed.
        if (served > 0 && !stream.WaitForData(kKeepAlive))
          break;
        {
          std::lock_guard lock(mutex_);
          if (stopping_)
            break;
        }
        stream.BeginRequest();
        bool closed = false;
        // closed tells whether the library decided to close the connection after this answer.
        bool ok =
            engine_.process_request(stream, served + 1 == kMaxRequestsPerConnection, closed, plain);
        stream.EndRequest();
        // A reset request from a fault provider ends the loop so the connection is torn down with
        // RST.
        if (!ok || closed || stream.ResetRequested())
          break;
      }
    } catch (...) {
      // A request that breaks the library (out of memory on a huge head, say) ends only its own
      // connection; the server goes on, and the request is already in the log.
    }
    // Read before the stream is destroyed at the end of the block.
    reset = stream.ResetRequested();
    tConnection = nullptr;
  }
  // Under mutex_ so the destructor's shutdown loop never touches this fd after close.
  std::lock_guard lock(mutex_);
  if (reset) {
    // A zero linger makes close() send RST instead of FIN.
    linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  } else {
    ::shutdown(fd, SHUT_WR);
  }
  ::close(fd);
  connection.fd = -1;
  connection.done = true;
}

void FaultServer::Impl::OnHead(std::string_view head) {
  // The observer is called outside the lock, so it may call Requests without deadlock.
  LoggedRequest request = ParseHead(head);
  {
    std::lock_guard lock(mutex_);
    log_.push_back(request);
  }
  if (observer_)
    observer_(request);
}

bool FaultServer::Impl::Pause(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  // wait_for returns true when stopping_ became true, including when it was already true before
  // the call; negated, Pause gives false on stop and true on timeout.
  return !wake_.wait_for(lock, delay, [this] { return stopping_; });
}

void FaultServer::Impl::Handle(const httplib::Request& req, httplib::Response& res) {
  std::string_view target = req.target;
  if (IsCityTarget(target)) {
    // A city target without a city value is served as the empty name.
    ServeCity(CityValue(target).value_or(""), res);
    return;
  }
  if (std::optional<std::string> name = IconName(target)) {
    ServeIcon(*name, res);
    return;
  }
  NotFound(res);
}

void FaultServer::Impl::ServeCity(const std::string& city, httplib::Response& res) {
  {
    // Released before the fault and the page source are asked, so the source is called without
    // mutex_ held.
    std::lock_guard lock(mutex_);
    auto found = cityPages_.find(city);
    if (found != cityPages_.end()) {
      res.status = 200;
      res.set_content(found->second, std::string(kHtml));
      return;
    }
  }
  if (std::optional<CityFault> fault = CityFaultNamed(city)) {
    ServeCityFault(*fault, res);
    return;
  }
  std::shared_ptr<const std::string> page;
  try {
    page = pages_(city);
  } catch (const std::exception&) {
    // A source that breaks on one request answers it as an unknown city; the server goes on.
  }
  // A null page, whether unknown or from a throwing source, gives the 404 page.
  if (page) {
    res.status = 200;
    res.set_content(*page, std::string(kHtml));
    return;
  }
  NotFound(res);
}

void FaultServer::Impl::ServeCityFault(CityFault fault, httplib::Response& res) {
  // The providers below capture this reference, so they rely on CityFaultBody's string outliving
  // the response.
  const std::string& body = CityFaultBody(fault);
  res.status = 200;
  switch (fault) {
    case CityFault::Redirect:
      // The redirect replaces any body; Redirect's own is empty.
      res.set_redirect(RedirectLocation(), 302);
      return;
    case CityFault::Slow: {
      std::chrono::milliseconds delay;
      {
        std::lock_guard lock(mutex_);
        delay = slowDelay_;
      }
      // Cut short by shutdown: a 503 without the page.
      if (!Pause(delay)) {
        res.status = 503;
        return;
      }
      res.set_content(body, std::string(kHtml));
      return;
    }
    case CityFault::Stall:
    case CityFault::Reset: {
      // Reset waits only kResetGrace before the RST; Stall waits the configured stall delay.
      std::chrono::milliseconds delay = kResetGrace;
      if (fault == CityFault::Stall) {
        std::lock_guard lock(mutex_);
        delay = stallDelay_;
      }
      // The Content-Length promises the whole page; only its start is ever sent.
      res.set_content_provider(
          body.size(), std::string(kHtml),
          [this, &body, fault, delay](size_t offset, size_t, httplib::DataSink& sink) {
            // The first call writes the page's first 20000 bytes. Returning false ends the body
            // short of the announced Content-Length, so the client sees a truncated response.
            if (offset == 0 && !sink.write(body.data(), kPartialBodyBytes))
              return false;
            // The result is ignored: at shutdown the wait just ends early and the connection is
            // cut anyway.
            Pause(delay);
            // Serve sees the request after process_request returns and closes with RST.
            if (fault == CityFault::Reset && tConnection != nullptr)
              tConnection->RequestReset();
            return false;
          });
      return;
    }
    case CityFault::Huge:
      res.set_content_provider(
          kHugeBodyBytes, std::string(kHtml),
          [](size_t offset, size_t length, httplib::DataSink& sink) {
            std::string chunk;
            try {
              // At most 64 KiB per call, so the 20 MiB body takes about 320 calls and is never
              // held whole.
              HugeBodyChunk(offset, std::min<size_t>(length, 64 * 1024), chunk);
            } catch (const std::exception&) {
              return false;  // a provider must not throw: the library would not catch it
            }
            return sink.write(chunk.data(), chunk.size());
          });
      return;
    default:
      res.set_content(body, std::string(kHtml));
      return;
  }
}

void FaultServer::Impl::ServeIcon(const std::string& name, httplib::Response& res) {
  // The fault named by the icon is worked out first; the lookups under the lock may then override
  // it.
  std::optional<IconFault> fault = IconFaultNamed(name);
  {
    std::lock_guard lock(mutex_);
    auto found = icons_.find(name);
    if (found != icons_.end()) {
      res.status = 200;
      res.set_content(found->second, "image/png");
      return;
    }
    if (iconFault_)
      fault = iconFault_;
  }
  if (fault) {
    ServeIconFault(*fault, res);
    return;
  }
  std::span<const std::uint8_t> icon = ServedIcon(name);
  // An empty span means no such icon, answered with the 404 page.
  if (icon.empty()) {
    NotFound(res);
    return;
  }
  res.status = 200;
  res.set_content(reinterpret_cast<const char*>(icon.data()), icon.size(), "image/png");
}

void FaultServer::Impl::ServeIconFault(IconFault fault, httplib::Response& res) {
  const std::string& body = IconFaultBody(fault);
  res.status = 200;
  std::chrono::milliseconds stall;
  std::chrono::milliseconds drip;
  {
    // Delays are read once per answer, so setter changes apply only to later requests.
    std::lock_guard lock(mutex_);
    stall = stallDelay_;
    drip = dripInterval_;
  }
  switch (fault) {
    case IconFault::ErrorPage:
      res.set_content(body, std::string(kHtml));
      return;
    case IconFault::Stall:
      // Not even a status line: the client waits on a silent connection.
      Pause(stall);
      // After the wait, or at shutdown, a 503 with an empty body.
      res.status = 503;
      return;
    case IconFault::Drip:
      res.set_content_provider(body.size(), "image/png",
                               [this, &body, drip](size_t offset, size_t, httplib::DataSink& sink) {
                                 // One byte per call at the library's offset, then a pause. For an
                                 // icon of N bytes, the last byte goes out about N-1 intervals
                                 // after the first.
                                 if (!sink.write(body.data() + offset, 1))
                                   return false;
                                 // No pause after the last byte. Pause returning false at shutdown
                                 // ends the body early.
                                 return offset + 1 == body.size() || Pause(drip);
                               });
      return;
    case IconFault::Cut:
    case IconFault::Reset:
      // The Content-Length promises the whole icon; only its start is sent.
      res.set_content_provider(body.size(), "image/png",
                               [fault, &body](size_t offset, size_t, httplib::DataSink& sink) {
                                 // kPartialIconBytes (2000) bytes, then false ends the body at
                                 // once with no wait. Reset additionally asks for RST.
                                 if (offset == 0 && !sink.write(body.data(), kPartialIconBytes))
                                   return false;
                                 if (fault == IconFault::Reset && tConnection != nullptr)
                                   tConnection->RequestReset();
                                 return false;
                               });
      return;
    case IconFault::EndlessPng:
      // Announces 2^40 bytes but stops at kEndlessSentBytes: 2 MiB in 64 KiB chunks is 32 calls,
      // after which false ends the response.
      res.set_content_provider(kEndlessBodyBytes, "image/png",
                               [](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (offset >= kEndlessSentBytes)
                                   return false;
                                 std::string chunk;
                                 EndlessBodyChunk(offset, std::min<size_t>(length, 64 * 1024),
                                                  chunk);
                                 return sink.write(chunk.data(), chunk.size());
                               });
      return;
    default:
      // Exactly1000, Exactly1001, CutPng, HugePng and NoInflate are sent whole as ordinary PNG
      // answers.
      res.set_content(body, "image/png");
      return;
  }
}

FaultServer::FaultServer(int port, std::function<void(const LoggedRequest&)> observer)
    : FaultServer(FaultServerOptions{.port = port, .observer = std::move(observer)}) {}

FaultServer::FaultServer(FaultServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

FaultServer::~FaultServer() = default;

int FaultServer::Port() const {
  return impl_->port_;
}

std::string FaultServer::Host() const {
  return "127.0.0.1:" + std::to_string(impl_->port_);
}

// A copy taken under the lock, so callers may read it while requests keep arriving.
std::vector<LoggedRequest> FaultServer::Requests() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->log_;
}

void FaultServer::ClearRequests() {
  std::lock_guard lock(impl_->mutex_);
  impl_->log_.clear();
}

std::vector<std::string> FaultServer::CityRequests() const {
  return CityRequestsIn(Requests());
}

std::vector<std::string> FaultServer::IconRequests() const {
  return IconRequestsIn(Requests());
}

// Replaces any body already set for the same name.
void FaultServer::SetCityPage(std::string gbkCity, std::string body) {
  std::lock_guard lock(impl_->mutex_);
  impl_->cityPages_[std::move(gbkCity)] = std::move(body);
}

void FaultServer::SetIcon(std::string name, std::string body) {
  std::lock_guard lock(impl_->mutex_);
  impl_->icons_[std::move(name)] = std::move(body);
}

void FaultServer::SetSlowDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(impl_->mutex_);
  impl_->slowDelay_ = delay;
}

void FaultServer::SetStallDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(impl_->mutex_);
  impl_->stallDelay_ = delay;
}

void FaultServer::SetDripInterval(std::chrono::milliseconds interval) {
  std::lock_guard lock(impl_->mutex_);
  impl_->dripInterval_ = interval;
}

// nullopt returns icon requests to per-name faults and the served icons.
void FaultServer::SetIconFault(std::optional<IconFault> fault) {
  std::lock_guard lock(impl_->mutex_);
  impl_->iconFault_ = fault;
}

}  // namespace qc::portal
