// The portal's server on Windows: Winsock, a thread per connection, one request per connection.
// It serves the product path only (see portal_server.h): every request is bounded in the size of
// its head and in the time it may take to send it, so a client that sends nothing, or too much,
// costs one thread for a few seconds and no more.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <list>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

#include "portal/page/not_found_page.h"
#include "portal/server/portal_server.h"

namespace qc::portal {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxConnections = 64;
// A head is a request line and a few headers; anything longer is no client of ours.
constexpr std::size_t kMaxHeadBytes = 16 * 1024;
// The time a client has to send its whole head, and to take each part of the answer.
constexpr std::chrono::seconds kHeadTime{10};
constexpr DWORD kSendTimeoutMs = 10000;
// How often the waits look whether the server is stopping.
constexpr long kTickUs = 100000;
// After the answer, what the client still sends is read and dropped for a moment: closing a
// socket with unread bytes makes Windows reset it, and a reset can overtake the answer.
constexpr std::chrono::milliseconds kDrainTime{1000};
constexpr std::size_t kMaxDrainBytes = 64 * 1024;

struct Answer {
  int status = 200;
  std::string_view reason = "OK";
  std::string_view type = kPageType;
  std::string body;
  bool allowHeader = false;  // "Allow: GET" on 405
};

Answer NotFoundAnswer() {
  return {.status = 404, .reason = "Not Found", .body = NotFoundBody()};
}

Answer ErrorAnswer(int status, std::string_view reason) {
  return {.status = status, .reason = reason, .type = "text/plain", .body = std::string(reason)};
}

std::string WireBytes(const Answer& answer) {
  std::string bytes = "HTTP/1.1 " + std::to_string(answer.status) + " " +
                      std::string(answer.reason) + "\r\nContent-Type: " + std::string(answer.type) +
                      "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                      "\r\nConnection: close\r\n";
  if (answer.allowHeader)
    bytes += "Allow: GET\r\n";
  bytes += "\r\n";
  bytes += answer.body;
  return bytes;
}

// Where the head ends, just past its blank line (CRLF or LF), or npos while it has not.
std::size_t HeadEnd(std::string_view bytes) {
  for (std::size_t i = bytes.find('\n'); i != std::string_view::npos; i = bytes.find('\n', i + 1)) {
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
      return i + 2;
    if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n')
      return i + 3;
  }
  return std::string_view::npos;
}

// Whether the socket becomes readable (or closed) before the deadline; false as soon as the
// server is stopping. A socket shut down under a waiting select is not woken everywhere, so the
// wait looks at `stopping` every tick.
bool WaitReadable(SOCKET socket, Clock::time_point deadline, const std::atomic<bool>& stopping) {
  while (!stopping) {
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    if (left <= 0)
      return false;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket, &readable);
    const long wait = static_cast<long>(std::min<long long>(left, kTickUs));
    timeval timeout{0, wait};
    const int ready = ::select(0, &readable, nullptr, nullptr, &timeout);
    if (ready != 0)
      return ready == 1;
  }
  return false;
}

bool SendAll(SOCKET socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 64 * 1024));
    const int sent = ::send(socket, bytes.data(), chunk, 0);
    if (sent <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Winsock is counted per process: each server holds it for its lifetime.
class WinsockUse {
 public:
  WinsockUse() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
      throw std::runtime_error("portal: Winsock does not start");
  }
  ~WinsockUse() { WSACleanup(); }
  WinsockUse(const WinsockUse&) = delete;
  WinsockUse& operator=(const WinsockUse&) = delete;
};

// A socket bound to 127.0.0.1:port and listening, held for this process alone, and not handed
// to programs it starts; throws when the port is taken.
SOCKET Listen(int port) {
  SOCKET socket = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                             WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (socket == INVALID_SOCKET)
    throw std::runtime_error("portal: cannot create a socket");
  // Without it another program could bind the same port with SO_REUSEADDR and take requests.
  BOOL exclusive = TRUE;
  ::setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
               sizeof exclusive);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket, SOMAXCONN) != 0) {
    const int error = WSAGetLastError();
    ::closesocket(socket);
    throw std::runtime_error("portal: cannot listen on 127.0.0.1:" + std::to_string(port) +
                             " (Winsock error " + std::to_string(error) + ")");
  }
  return socket;
}

}  // namespace

class PortalServer::Impl {
 public:
  explicit Impl(PortalOptions options);
  ~Impl();

  int port_ = 0;
  RequestObserver observer_;
  CityPageSource pages_;
  mutable std::mutex mutex_;
  std::vector<LoggedRequest> log_;
  std::map<std::string, std::string> cityPages_;
  std::map<std::string, std::string> icons_;

 private:
  struct Connection {
    SOCKET socket = INVALID_SOCKET;
    std::thread thread;
    bool done = false;
  };

  void Accept();
  void Serve(Connection& connection);
  void ReapFinished();
  // The head as received (without its blank line), or nullopt when the client sent none in time
  // or closed; `tooLong` when it outgrew the bound.
  std::optional<std::string> ReadHead(SOCKET socket, bool& tooLong);
  Answer Respond(const LoggedRequest& request);

  WinsockUse winsock_;
  SOCKET listen_ = INVALID_SOCKET;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  std::list<Connection> connections_;
};

PortalServer::Impl::Impl(PortalOptions options)
    : observer_(std::move(options.observer)), pages_(std::move(options.pages)) {
  listen_ = Listen(options.port);
  sockaddr_in address{};
  int length = sizeof address;
  if (::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port_ = ntohs(address.sin_port);
  try {
    acceptThread_ = std::thread([this] { Accept(); });
  } catch (const std::system_error&) {
    ::closesocket(listen_);
    throw;
  }
}

PortalServer::Impl::~Impl() {
  stopping_ = true;
  acceptThread_.join();
  ::closesocket(listen_);
  {
    std::lock_guard lock(mutex_);
    for (Connection& connection : connections_) {
      if (connection.socket != INVALID_SOCKET)
        ::shutdown(connection.socket, SD_BOTH);
    }
  }
  // Only the accept thread adds or removes entries, and it has ended.
  for (Connection& connection : connections_)
    connection.thread.join();
}

void PortalServer::Impl::Accept() {
  while (!stopping_) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(listen_, &readable);
    timeval tick{0, kTickUs};
    if (::select(0, &readable, nullptr, nullptr, &tick) != 1)
      continue;
    SOCKET socket = ::accept(listen_, nullptr, nullptr);
    if (socket == INVALID_SOCKET)
      continue;
    const DWORD sendTimeout = kSendTimeoutMs;
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&sendTimeout),
                 sizeof sendTimeout);
    std::lock_guard lock(mutex_);
    ReapFinished();
    if (stopping_ || connections_.size() >= static_cast<std::size_t>(kMaxConnections)) {
      ::closesocket(socket);
      continue;
    }
    Connection& connection = connections_.emplace_back();
    connection.socket = socket;
    try {
      connection.thread = std::thread([this, &connection] { Serve(connection); });
    } catch (const std::system_error&) {
      // No thread to be had: refuse this client rather than stop serving the others.
      ::closesocket(socket);
      connections_.pop_back();
    }
  }
}

void PortalServer::Impl::ReapFinished() {
  for (auto it = connections_.begin(); it != connections_.end();) {
    if (it->done) {
      it->thread.join();
      it = connections_.erase(it);
    } else {
      ++it;
    }
  }
}

std::optional<std::string> PortalServer::Impl::ReadHead(SOCKET socket, bool& tooLong) {
  const Clock::time_point deadline = Clock::now() + kHeadTime;
  std::string bytes;
  char buffer[4096];
  while (!stopping_) {
    if (!WaitReadable(socket, deadline, stopping_))
      return std::nullopt;
    const int received = ::recv(socket, buffer, sizeof buffer, 0);
    if (received <= 0)
      return std::nullopt;
    bytes.append(buffer, static_cast<std::size_t>(received));
    const std::size_t end = HeadEnd(bytes);
    if (end != std::string::npos && end <= kMaxHeadBytes)
      return bytes.substr(0, end);
    if (bytes.size() > kMaxHeadBytes) {
      tooLong = true;
      return bytes.substr(0, kMaxHeadBytes);
    }
  }
  return std::nullopt;
}

Answer PortalServer::Impl::Respond(const LoggedRequest& request) {
  if (!request.version.starts_with("HTTP/1.") || request.target.empty() ||
      request.target.front() != '/')
    return ErrorAnswer(400, "Bad Request");
  if (request.method != "GET") {
    Answer answer = ErrorAnswer(405, "Method Not Allowed");
    answer.allowHeader = true;
    return answer;
  }
  if (IsCityTarget(request.target)) {
    const std::string city = CityValue(request.target).value_or("");
    {
      std::lock_guard lock(mutex_);
      if (auto found = cityPages_.find(city); found != cityPages_.end())
        return {.body = found->second};
    }
    if (std::optional<std::string> page = ServedCityPage(pages_, city))
      return {.body = std::move(*page)};
    return NotFoundAnswer();
  }
  if (std::optional<std::string> name = IconName(request.target)) {
    {
      std::lock_guard lock(mutex_);
      if (auto found = icons_.find(*name); found != icons_.end())
        return {.type = "image/png", .body = found->second};
    }
    std::span<const std::uint8_t> icon = ServedIcon(*name);
    if (icon.empty())
      return NotFoundAnswer();
    return {.type = "image/png",
            .body = std::string(reinterpret_cast<const char*>(icon.data()), icon.size())};
  }
  return NotFoundAnswer();
}

void PortalServer::Impl::Serve(Connection& connection) {
  const SOCKET socket = connection.socket;
  try {
    bool tooLong = false;
    if (std::optional<std::string> head = ReadHead(socket, tooLong)) {
      LoggedRequest request = ParseHead(*head);
      {
        std::lock_guard lock(mutex_);
        log_.push_back(request);
      }
      if (observer_)
        observer_(request);
      const Answer answer =
          tooLong ? ErrorAnswer(431, "Request Header Fields Too Large") : Respond(request);
      if (SendAll(socket, WireBytes(answer))) {
        ::shutdown(socket, SD_SEND);
        const Clock::time_point deadline = Clock::now() + kDrainTime;
        char buffer[4096];
        std::size_t drained = 0;
        while (drained < kMaxDrainBytes && WaitReadable(socket, deadline, stopping_)) {
          const int received = ::recv(socket, buffer, sizeof buffer, 0);
          if (received <= 0)
            break;
          drained += static_cast<std::size_t>(received);
        }
      }
    }
  } catch (...) {
    // A request that breaks an answer (out of memory, say) ends only its own connection; the
    // server goes on, and the request is already in the log.
  }
  std::lock_guard lock(mutex_);
  ::closesocket(socket);
  connection.socket = INVALID_SOCKET;
  connection.done = true;
}

PortalServer::PortalServer(int port, RequestObserver observer)
    : PortalServer(PortalOptions{.port = port, .observer = std::move(observer)}) {}

PortalServer::PortalServer(PortalOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

PortalServer::~PortalServer() = default;

int PortalServer::Port() const {
  return impl_->port_;
}

std::string PortalServer::Host() const {
  return "127.0.0.1:" + std::to_string(impl_->port_);
}

std::vector<LoggedRequest> PortalServer::Requests() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->log_;
}

void PortalServer::ClearRequests() {
  std::lock_guard lock(impl_->mutex_);
  impl_->log_.clear();
}

std::vector<std::string> PortalServer::CityRequests() const {
  return CityRequestsIn(Requests());
}

std::vector<std::string> PortalServer::IconRequests() const {
  return IconRequestsIn(Requests());
}

void PortalServer::SetCityPage(std::string gbkCity, std::string body) {
  std::lock_guard lock(impl_->mutex_);
  impl_->cityPages_[std::move(gbkCity)] = std::move(body);
}

void PortalServer::SetIcon(std::string name, std::string body) {
  std::lock_guard lock(impl_->mutex_);
  impl_->icons_[std::move(name)] = std::move(body);
}

// The faults are the Linux server's (see portal_server.h): nothing to slow, stall or drip here.
void PortalServer::SetSlowDelay(std::chrono::milliseconds) {}
void PortalServer::SetStallDelay(std::chrono::milliseconds) {}
void PortalServer::SetDripInterval(std::chrono::milliseconds) {}
void PortalServer::SetIconFault(std::optional<IconFault>) {}

}  // namespace qc::portal
