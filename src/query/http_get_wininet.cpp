// The Windows transfer: WinINet's ANSI functions, one session per call. The path goes through
// the system's ANSI code page inside WinINet, so it is handed over in the code-page-independent
// form of request_target.h. Redirects are followed here, not by WinINet, so that their number
// and their schemes are ours to bound; a watchdog closes the handles when the transfer's time is
// up, which makes a blocked WinINet call return.
#include <windows.h>
#include <wininet.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "query/http_get.h"
#include "query/request_target.h"

namespace qc {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
// Every request reaches the portal and nothing is kept: no cache, no cookies, no dialogs, no
// credentials, no redirects behind our back.
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI |
                                INTERNET_FLAG_NO_AUTH | INTERNET_FLAG_NO_AUTO_REDIRECT;
// A Location header longer than this is no redirect we follow.
constexpr DWORD kMaxHeaderBytes = 64 * 1024;

// Whether code page 936 carries a GBK character there and back; Windows leaves a few codes
// unassigned.
bool IsExactGbkPair(unsigned char lead, unsigned char trail) {
  const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  wchar_t wide[2];
  if (MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes, 2, wide, 2) != 1)
    return false;
  char back[4];
  BOOL usedDefault = FALSE;
  return WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide, 1, back, sizeof back, nullptr,
                             &usedDefault) == 2 &&
         !usedDefault && back[0] == bytes[0] && back[1] == bytes[1];
}

DWORD Milliseconds(long seconds) {
  if (seconds <= 0)
    return 1;
  return seconds >= 24L * 3600 ? 24u * 3600 * 1000 : static_cast<DWORD>(seconds) * 1000;
}

// When the whole transfer must have ended, redirects included.
Clock::time_point TransferDeadline(const HttpLimits& limits, Clock::time_point start) {
  return start + std::chrono::milliseconds(Milliseconds(limits.transferTimeoutSeconds));
}

// The time-outs WinINet applies to each connect, send and receive. None outlasts the transfer.
void SetTimeouts(HINTERNET session, const HttpLimits& limits) {
  const auto set = [session](DWORD option, DWORD milliseconds) {
    InternetSetOptionA(session, option, &milliseconds, sizeof milliseconds);
  };
  set(INTERNET_OPTION_CONNECT_TIMEOUT, Milliseconds(limits.connectTimeoutSeconds));
  set(INTERNET_OPTION_SEND_TIMEOUT, Milliseconds(limits.transferTimeoutSeconds));
  set(INTERNET_OPTION_RECEIVE_TIMEOUT, Milliseconds(limits.transferTimeoutSeconds));
}

// The handles of one call: the session, and the connection and request of the current hop.
// Closing them is the only way to cut a blocked WinINet call short, so the watchdog may close
// them from its thread at any time; after that no handle is used again.
class TransferHandles {
 public:
  TransferHandles() = default;
  TransferHandles(const TransferHandles&) = delete;
  TransferHandles& operator=(const TransferHandles&) = delete;
  ~TransferHandles() { Cancel(); }

  // Keeps a new handle, or closes it at once when the transfer has already been cut.
  HINTERNET Keep(HINTERNET& slot, HINTERNET handle) {
    std::lock_guard lock(mutex_);
    if (handle != nullptr && cancelled_) {
      InternetCloseHandle(handle);
      handle = nullptr;
    }
    slot = handle;
    return handle;
  }
  HINTERNET& session() { return session_; }
  HINTERNET& connection() { return connection_; }
  HINTERNET& request() { return request_; }

  // Closes the hop's handles, keeping the session for the next hop.
  void EndHop() {
    std::lock_guard lock(mutex_);
    CloseLocked(request_);
    CloseLocked(connection_);
  }
  void Cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    CloseLocked(request_);
    CloseLocked(connection_);
    CloseLocked(session_);
  }

 private:
  static void CloseLocked(HINTERNET& handle) {
    if (handle != nullptr)
      InternetCloseHandle(handle);
    handle = nullptr;
  }

  std::mutex mutex_;
  bool cancelled_ = false;
  HINTERNET session_ = nullptr;
  HINTERNET connection_ = nullptr;
  HINTERNET request_ = nullptr;
};

// Cancels the transfer at the deadline unless it has ended before.
class Watchdog {
 public:
  Watchdog(TransferHandles& handles, Clock::time_point deadline)
      : thread_([this, &handles, deadline] {
          std::unique_lock lock(mutex_);
          if (!wake_.wait_until(lock, deadline, [this] { return ended_; }))
            handles.Cancel();
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool ended_ = false;
  std::thread thread_;  // last: starts once the members it uses exist
};

std::optional<Text> Header(HINTERNET request, DWORD which) {
  std::vector<char> buffer(256);
  while (true) {
    DWORD length = static_cast<DWORD>(buffer.size());
    if (HttpQueryInfoA(request, which, buffer.data(), &length, nullptr))
      return Text(buffer.data(), length);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || length > kMaxHeaderBytes ||
        length <= buffer.size())
      return std::nullopt;
    buffer.resize(length + 1);
  }
}

DWORD StatusCode(HINTERNET request) {
  DWORD status = 0;
  DWORD length = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length,
                      nullptr))
    return 0;
  return status;
}

bool IsRedirect(DWORD status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<std::uint64_t> ContentLength(HINTERNET request) {
  const std::optional<Text> value = Header(request, HTTP_QUERY_CONTENT_LENGTH);
  if (!value || value->empty() || value->size() > 18 ||
      value->find_first_not_of("0123456789") != Text::npos)
    return std::nullopt;
  return std::stoull(*value);
}

// Reads the body up to the cap. True when it arrived whole: the server ended it, as long as
// it announced, and within the cap.
bool ReadBody(HINTERNET request, std::size_t cap, Bytes& body) {
  const std::optional<std::uint64_t> announced = ContentLength(request);
  char chunk[65536];
  while (true) {
    DWORD got = 0;
    if (!InternetReadFile(request, chunk, sizeof chunk, &got))
      return false;  // reset, time-out or cancelled: what arrived stays
    if (got == 0)
      break;
    const std::size_t room = cap - body.size();
    if (got > room) {
      body.insert(body.end(), chunk, chunk + room);
      return false;
    }
    body.insert(body.end(), chunk, chunk + got);
  }
  return !announced || body.size() >= *announced;
}

// Opens the connection and the request of one hop and sends it; false when nothing came back.
bool SendRequest(TransferHandles& handles, const UrlParts& url) {
  HINTERNET connection = handles.Keep(
      handles.connection(),
      InternetConnectA(handles.session(), url.host.c_str(), static_cast<INTERNET_PORT>(url.port),
                       nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (connection == nullptr)
    return false;
  const Text target = CodePageIndependentTarget(url.target, IsExactGbkPair);
  LPCSTR acceptTypes[] = {"*/*", nullptr};
  HINTERNET request = handles.Keep(
      handles.request(),
      HttpOpenRequestA(connection, "GET", target.c_str(), "HTTP/1.0", nullptr, acceptTypes,
                       kRequestFlags | (url.secure ? INTERNET_FLAG_SECURE : 0), 0));
  return request != nullptr && HttpSendRequestA(request, nullptr, 0, nullptr, 0);
}

}  // namespace

HttpResponse PlatformHttpFetch(const Text& requestUrl, const HttpLimits& limits) {
  HttpResponse response;
  TransferHandles handles;
  // The proxy is the system's; no credentials of ours.
  if (handles.Keep(handles.session(),
                   InternetOpenA(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)) ==
      nullptr)
    return response;
  SetTimeouts(handles.session(), limits);
  Watchdog watchdog(handles, TransferDeadline(limits, Clock::now()));

  Text url = requestUrl;
  for (long hop = 0;; ++hop) {
    const std::optional<UrlParts> parts = SplitHttpUrl(url);
    if (!parts || !SendRequest(handles, *parts))
      return response;
    const std::optional<Text> location = IsRedirect(StatusCode(handles.request()))
                                             ? Header(handles.request(), HTTP_QUERY_LOCATION)
                                             : std::nullopt;
    if (!location) {
      response.complete = ReadBody(handles.request(), limits.maxBodyBytes, response.body);
      return response;
    }
    // A redirect's own body is not the answer. Too many hops, or one to another scheme, end
    // the transfer with nothing.
    const std::optional<Text> next = RedirectTarget(url, *location);
    if (hop >= limits.maxRedirects || !next)
      return response;
    url = RequestUrl(*next);
    handles.EndHop();
  }
}

}  // namespace qc
