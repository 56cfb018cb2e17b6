// The forecast service's request on Windows: WinHTTP, the system's own HTTPS client, so the
// system's certificate store and TLS do the checking and nothing of OpenSSL is shipped. WinHTTP
// has no time limit for a whole transfer, so the limit is kept through the time-outs of each
// step: every wait may take at most the time that is left. Redirects are not followed, as the
// libcurl version does not follow them either. The proxy is the user's, as the program's WinINet
// finds it: Windows 8.1 and later work it out themselves (the automatic proxy); on Windows 7 the
// user's Internet settings are read and followed (a proxy script, auto-detection or a named
// proxy).
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "portal/openmeteo/forecast_fetch.h"
#include "portal/utf8_wide.h"

namespace qc::portal::openmeteo {
namespace {

using Clock = std::chrono::steady_clock;

class WinHttpHandle {
 public:
  explicit WinHttpHandle(HINTERNET handle) : handle_(handle) {}
  ~WinHttpHandle() {
    if (handle_ != nullptr)
      WinHttpCloseHandle(handle_);
  }
  WinHttpHandle(const WinHttpHandle&) = delete;
  WinHttpHandle& operator=(const WinHttpHandle&) = delete;
  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HINTERNET handle_;
};

// The time left, at least 1 ms: 0 would mean "no time-out" to WinHTTP.
DWORD MillisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<DWORD>(std::clamp<long long>(left, 1, 24LL * 3600 * 1000));
}

// Every wait of the next step ends by the deadline; a connection also by the connect limit.
void LimitWaits(HINTERNET request, const FetchLimits& limits, Clock::time_point deadline) {
  DWORD left = MillisecondsLeft(deadline);
  const DWORD connect = std::min(left, static_cast<DWORD>(std::clamp<long long>(
                                           limits.connect.count(), 1, 24LL * 3600 * 1000)));
  WinHttpSetTimeouts(request, static_cast<int>(left), static_cast<int>(connect),
                     static_cast<int>(left), static_cast<int>(left));
  // The wait for the answer's head has a limit of its own (90 s by default).
  WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &left, sizeof left);
}

bool TimeIsUp(Clock::time_point deadline) {
  return Clock::now() >= deadline;
}

std::optional<DWORD> NumberHeader(HINTERNET request, DWORD query) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (!WinHttpQueryHeaders(request, query | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                           &value, &size, WINHTTP_NO_HEADER_INDEX))
    return std::nullopt;
  return value;
}

// Retry-After as a number of seconds; a date, or anything else, is not honoured.
std::optional<std::chrono::seconds> RetryAfter(HINTERNET request) {
  wchar_t text[64] = {};
  DWORD size = sizeof text - sizeof text[0];
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_RETRY_AFTER, WINHTTP_HEADER_NAME_BY_INDEX, text,
                           &size, WINHTTP_NO_HEADER_INDEX))
    return std::nullopt;
  std::string digits;
  for (const wchar_t* c = text; *c != L'\0'; ++c) {
    if (*c == L' ' && digits.empty())
      continue;
    if (*c < L'0' || *c > L'9')
      return std::nullopt;
    digits += static_cast<char>(*c);
  }
  long seconds = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
  if (error != std::errc() || end == digits.data())
    return std::nullopt;
  return std::chrono::seconds(seconds);
}

// The session: with the system's automatic proxy where Windows has it (8.1 and later), else
// without a proxy of its own, for UseInternetSettingsProxy to set per request.
std::pair<HINTERNET, bool> OpenSession(const std::wstring& agent) {
  if (HINTERNET automatic = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                        WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0))
    return {automatic, true};
  return {WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                      WINHTTP_NO_PROXY_BYPASS, 0),
          false};
}

// The strings WinHTTP hands out are the caller's to free.
class GlobalText {
 public:
  explicit GlobalText(LPWSTR text) : text_(text) {}
  ~GlobalText() {
    if (text_ != nullptr)
      GlobalFree(text_);
  }
  GlobalText(const GlobalText&) = delete;
  GlobalText& operator=(const GlobalText&) = delete;
  LPWSTR get() const { return text_; }

 private:
  LPWSTR text_;
};

// The user's Internet settings, as Windows 7 keeps them for WinINet: a proxy script (given or
// auto-detected) decides per address; a named proxy serves every address but those bypassed.
// Without settings, or when the script finds nothing, the request goes direct.
void UseInternetSettingsProxy(HINTERNET session, HINTERNET request, const std::wstring& url) {
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG settings{};
  if (!WinHttpGetIEProxyConfigForCurrentUser(&settings))
    return;
  const GlobalText script(settings.lpszAutoConfigUrl);
  const GlobalText proxy(settings.lpszProxy);
  const GlobalText bypass(settings.lpszProxyBypass);
  if (settings.fAutoDetect || script.get() != nullptr) {
    WINHTTP_AUTOPROXY_OPTIONS options{};
    options.dwFlags = (settings.fAutoDetect ? WINHTTP_AUTOPROXY_AUTO_DETECT : 0) |
                      (script.get() != nullptr ? WINHTTP_AUTOPROXY_CONFIG_URL : 0);
    options.dwAutoDetectFlags =
        settings.fAutoDetect ? WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A : 0;
    options.lpszAutoConfigUrl = script.get();
    options.fAutoLogonIfChallenged = TRUE;
    WINHTTP_PROXY_INFO found{};
    if (WinHttpGetProxyForUrl(session, url.c_str(), &options, &found)) {
      const GlobalText foundProxy(found.lpszProxy);
      const GlobalText foundBypass(found.lpszProxyBypass);
      WinHttpSetOption(request, WINHTTP_OPTION_PROXY, &found, sizeof found);
      return;
    }
  }
  if (proxy.get() != nullptr) {
    WINHTTP_PROXY_INFO named{WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxy.get(), bypass.get()};
    WinHttpSetOption(request, WINHTTP_OPTION_PROXY, &named, sizeof named);
  }
}

void RequireModernTls(HINTERNET session) {
  DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
  // A system that does not know TLS 1.3 refuses the whole set; TLS 1.2 alone then.
  if (!WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
    protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
    WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
  }
}

}  // namespace

FetchResult FetchUrl(const std::string& url, const FetchLimits& limits) {
  const Clock::time_point deadline = Clock::now() + limits.total;
  FetchResult result;
  const std::wstring wideUrl = Widen(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (wideUrl.empty() || !WinHttpCrackUrl(wideUrl.c_str(), 0, 0, &parts) ||
      (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) ||
      parts.dwHostNameLength == 0)
    return result;
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring target(parts.lpszUrlPath, parts.dwUrlPathLength);
  target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (target.empty())
    target = L"/";

  const auto [opened, automaticProxy] = OpenSession(Widen(limits.userAgent));
  WinHttpHandle session(opened);
  if (!session)
    return result;
  // A proxy script is fetched with the session's limits: it may not hold the request for ever.
  const int left = static_cast<int>(MillisecondsLeft(deadline));
  WinHttpSetTimeouts(session.get(), left, left, left, left);
  RequireModernTls(session.get());
  WinHttpHandle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
  if (!connection)
    return result;
  // Certificate checks stay as WinHTTP has them: on. Nothing is ignored through
  // WINHTTP_OPTION_SECURITY_FLAGS.
  WinHttpHandle request(
      WinHttpOpenRequest(connection.get(), L"GET", target.c_str(), nullptr, WINHTTP_NO_REFERER,
                         WINHTTP_DEFAULT_ACCEPT_TYPES,
                         parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
  if (!request)
    return result;
  if (!automaticProxy)
    UseInternetSettingsProxy(session.get(), request.get(), wideUrl);
  DWORD features = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES;
  WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof features);

  LimitWaits(request.get(), limits, deadline);
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      TimeIsUp(deadline))
    return result;
  LimitWaits(request.get(), limits, deadline);
  if (!WinHttpReceiveResponse(request.get(), nullptr) || TimeIsUp(deadline))
    return result;
  result.status =
      static_cast<long>(NumberHeader(request.get(), WINHTTP_QUERY_STATUS_CODE).value_or(0));
  result.retryAfter = RetryAfter(request.get());
  const std::optional<DWORD> announced = NumberHeader(request.get(), WINHTTP_QUERY_CONTENT_LENGTH);
  if (announced && *announced > limits.maxBytes)
    return result;

  std::string body;
  char buffer[16 * 1024];
  for (;;) {
    LimitWaits(request.get(), limits, deadline);
    DWORD read = 0;
    if (!WinHttpReadData(request.get(), buffer, sizeof buffer, &read) || TimeIsUp(deadline))
      return result;
    if (read == 0)
      break;
    if (body.size() + read > limits.maxBytes)
      return result;
    body.append(buffer, read);
  }
  // A connection closed before the promised length is a cut answer, not a short one.
  if (announced && body.size() != *announced)
    return result;
  result.completed = true;
  result.body = std::move(body);
  return result;
}

}  // namespace qc::portal::openmeteo
