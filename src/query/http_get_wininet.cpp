// The Windows transfer: WinINet's ANSI functions, one session per call. The path goes through
// the system's ANSI code page inside WinINet, so it is handed over in the code-page-independent
// form of request_target.h. Redirects are followed here, not by WinINet, so that their number
// and their schemes are ours to bound. The transfer's deadline is kept through the time-outs of
// each step: every connect, send and receive may take at most the time that is left (closing a
// handle does not cut a blocked call short under every WinINet), and every wait for the
// server's next bytes at most the inactivity limit.
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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

// Whether the ANSI code page carries the bytes there and back, with no "\" among the
// characters (WinINet makes it "/").
bool SurvivesTheAnsiCodePage(const Text& bytes) {
  if (bytes.empty())
    return true;
  const int size = static_cast<int>(bytes.size());
  std::wstring wide(bytes.size(), L'\0');
  const int wideLength = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), size);
  wide.resize(static_cast<size_t>(wideLength > 0 ? wideLength : 0));
  if (wide.empty() || wide.find(L'\\') != std::wstring::npos)
    return false;
  std::string back(bytes.size() * 2 + 4, '\0');
  const int backLength = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, back.data(),
                                             static_cast<int>(back.size()), nullptr, nullptr);
  return backLength == size && back.compare(0, bytes.size(), bytes) == 0;
}

// The target as it is handed to WinINet. Under code page 936 and every single-byte code page
// the GBK characters go raw; another double-byte code page (932, 949, 950) would read them as
// its own characters and change them, so there every byte above 0x7F goes percent-encoded.
Text WireTarget(const Text& target) {
  const Text rawWhereExact = CodePageIndependentTarget(target, IsExactGbkPair);
  if (SurvivesTheAnsiCodePage(rawWhereExact))
    return rawWhereExact;
  return CodePageIndependentTarget(target, [](unsigned char, unsigned char) { return false; });
}

DWORD Milliseconds(long seconds) {
  if (seconds <= 0)
    return 1;
  return seconds >= 24L * 3600 ? 24u * 3600 * 1000 : static_cast<DWORD>(seconds) * 1000;
}

// When the whole transfer must have ended, redirects included: the total limit, or the
// caller's deadline when that comes first.
Clock::time_point TransferDeadline(const HttpLimits& limits, Clock::time_point start) {
  const Clock::time_point total =
      start + std::chrono::milliseconds(Milliseconds(limits.transferTimeoutSeconds));
  return limits.deadline ? std::min(total, *limits.deadline) : total;
}

// The time left until the deadline, at least 1 ms (0 would mean no time-out at all).
DWORD MillisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 1 ? 1 : static_cast<DWORD>(std::min<long long>(left, 24LL * 3600 * 1000));
}

// The time-outs of the next steps on a handle: none may outlast the transfer, and no wait for
// the server's bytes (the answer's head included) may outlast the inactivity limit. Each limit
// of HttpLimits that bounds a step maps onto one option here, or onto the deadline above.
// Gives the shortest of them: a step that failed after waiting that long ran out of time.
std::chrono::milliseconds SetTimeouts(HINTERNET handle, const HttpLimits& limits,
                                      Clock::time_point deadline) {
  const DWORD left = MillisecondsLeft(deadline);
  const DWORD receive =
      limits.inactivityTimeoutMilliseconds > 0
          ? std::min(left, static_cast<DWORD>(std::min<long>(limits.inactivityTimeoutMilliseconds,
                                                             24L * 3600 * 1000)))
          : left;
  const auto set = [handle](DWORD option, DWORD milliseconds) {
    InternetSetOptionA(handle, option, &milliseconds, sizeof milliseconds);
  };
  set(INTERNET_OPTION_CONNECT_TIMEOUT, std::min(Milliseconds(limits.connectTimeoutSeconds), left));
  set(INTERNET_OPTION_SEND_TIMEOUT, left);
  set(INTERNET_OPTION_RECEIVE_TIMEOUT, receive);
  return std::chrono::milliseconds(
      std::min({Milliseconds(limits.connectTimeoutSeconds), left, receive}));
}

// The shortest time-out that SetTimeouts gives now.
std::chrono::milliseconds Shortest(const HttpLimits& limits, Clock::time_point deadline) {
  const DWORD left = MillisecondsLeft(deadline);
  DWORD shortest = std::min(Milliseconds(limits.connectTimeoutSeconds), left);
  if (limits.inactivityTimeoutMilliseconds > 0)
    shortest = static_cast<DWORD>(std::min<long>(shortest, limits.inactivityTimeoutMilliseconds));
  return std::chrono::milliseconds(shortest);
}

// Whether a step that began at `began` and failed with that error ran out of time: WinINet
// says so, the deadline passed, or the step waited as long as its time-out allowed (not every
// WinINet reports a time-out as one).
bool TimedOut(DWORD error, Clock::time_point deadline, Clock::time_point began,
              std::chrono::milliseconds timeout) {
  const Clock::time_point now = Clock::now();
  return error == ERROR_INTERNET_TIMEOUT || now >= deadline || now - began >= timeout * 9 / 10;
}

// The handles of one call, closed in reverse order when it ends.
class InternetHandle {
 public:
  InternetHandle() = default;
  explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
  ~InternetHandle() {
    if (handle_ != nullptr)
      InternetCloseHandle(handle_);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  InternetHandle& operator=(InternetHandle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  HINTERNET Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HINTERNET handle_ = nullptr;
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

// A cancel is seen between the steps of a transfer: a step under way ends at its own time-out.
bool Cancelled(const HttpLimits& limits) {
  return limits.cancel != nullptr && limits.cancel->load();
}

// Reads the body up to the cap into the response. Complete when it arrived whole: the server
// ended it, as long as it announced, and within the cap and the deadline.
void ReadBody(HINTERNET request, const HttpLimits& limits, Clock::time_point deadline,
              HttpResponse& response) {
  Bytes& body = response.body;
  const std::optional<std::uint64_t> announced = ContentLength(request);
  char chunk[65536];
  while (true) {
    if (Cancelled(limits))
      return;
    if (Clock::now() >= deadline) {
      response.timedOut = true;
      return;
    }
    const std::chrono::milliseconds timeout = SetTimeouts(request, limits, deadline);
    const Clock::time_point began = Clock::now();
    // A read waits until its buffer is full, and a failed read gives nothing of what it had:
    // ask what has arrived and read exactly that, so that the bytes before a reset or a stall
    // are kept.
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request, &available, 0, 0)) {
      response.timedOut = TimedOut(GetLastError(), deadline, began, timeout);
      return;  // reset or time-out: what arrived stays
    }
    if (available == 0)
      break;
    DWORD got = 0;
    if (!InternetReadFile(request, chunk, std::min<DWORD>(available, sizeof chunk), &got)) {
      response.timedOut = TimedOut(GetLastError(), deadline, began, timeout);
      return;
    }
    if (got == 0)
      break;
    const std::size_t room = limits.maxBodyBytes - body.size();
    if (got > room) {
      body.insert(body.end(), chunk, chunk + room);
      return;
    }
    body.insert(body.end(), chunk, chunk + got);
  }
  response.complete = !announced || body.size() >= *announced;
}

// One hop: its connection and its request, sent. The request is empty when nothing came back.
struct Hop {
  InternetHandle connection;
  InternetHandle request;
};

// The error of the call that just failed, never NO_ERROR.
DWORD Failure() {
  const DWORD error = GetLastError();
  return error == NO_ERROR ? ERROR_INTERNET_INTERNAL_ERROR : error;
}

// NO_ERROR when the request went out and its answer's head came back; the failure's error
// otherwise (taken before a handle's closing can change it).
DWORD SendRequest(HINTERNET session, const UrlParts& url, const HttpLimits& limits,
                  Clock::time_point deadline, Hop& hop) {
  hop.request = InternetHandle();
  hop.connection = InternetHandle(InternetConnectA(session, url.host.c_str(),
                                                   static_cast<INTERNET_PORT>(url.port), nullptr,
                                                   nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!hop.connection)
    return Failure();
  const Text target = WireTarget(url.target);
  LPCSTR acceptTypes[] = {"*/*", nullptr};
  InternetHandle request(
      HttpOpenRequestA(hop.connection.Get(), "GET", target.c_str(), "HTTP/1.0", nullptr,
                       acceptTypes, kRequestFlags | (url.secure ? INTERNET_FLAG_SECURE : 0), 0));
  if (!request)
    return Failure();
  // Set on the request itself: not every WinINet passes the session's time-outs down.
  SetTimeouts(request.Get(), limits, deadline);
  if (!HttpSendRequestA(request.Get(), nullptr, 0, nullptr, 0))
    return Failure();
  hop.request = std::move(request);
  return NO_ERROR;
}

}  // namespace

HttpResponse PlatformHttpFetch(const Text& requestUrl, const HttpLimits& limits) {
  HttpResponse response;
  const Clock::time_point deadline = TransferDeadline(limits, Clock::now());
  // The proxy is the system's; no credentials of ours.
  const InternetHandle session(
      InternetOpenA(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session)
    return response;
  SetTimeouts(session.Get(), limits, deadline);

  Text url = requestUrl;
  Hop hop;
  for (long hops = 0;; ++hops) {
    const std::optional<UrlParts> parts = SplitHttpUrl(url);
    if (!parts || Cancelled(limits))
      return response;
    if (Clock::now() >= deadline) {
      response.timedOut = true;
      return response;
    }
    const Clock::time_point began = Clock::now();
    const DWORD error = SendRequest(session.Get(), *parts, limits, deadline, hop);
    if (error != NO_ERROR) {
      response.timedOut = TimedOut(error, deadline, began, Shortest(limits, deadline));
      return response;
    }
    const std::optional<Text> location = IsRedirect(StatusCode(hop.request.Get()))
                                             ? Header(hop.request.Get(), HTTP_QUERY_LOCATION)
                                             : std::nullopt;
    if (Cancelled(limits))
      return response;
    if (!location) {
      ReadBody(hop.request.Get(), limits, deadline, response);
      return response;
    }
    // A redirect's own body is not the answer. Too many hops, or one to another scheme, end
    // the transfer with nothing.
    const std::optional<Text> next = RedirectTarget(url, *location);
    if (hops >= limits.maxRedirects || !next)
      return response;
    url = RequestUrl(*next);
  }
}

}  // namespace qc
