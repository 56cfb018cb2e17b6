/*
 * Decides a Route from a parsed head alone, in a fixed order: validity, then keep-alive, then the
 * cross-site refusal, then the method, and last the target's city or icon. Header names match
 * without regard to ASCII case, and only the first header of a given name counts.
 */
#include "portal/server/request_route.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace qc::portal {
namespace {

// Only A–Z are folded, so any byte outside ASCII letters, GBK included, must match exactly.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The first header with the name wins; later duplicates are never seen.
std::optional<std::string_view> Header(const LoggedRequest& request, std::string_view name) {
  for (const auto& [key, value] : request.headers) {
    if (SameLetters(key, name))
      return value;
  }
  return std::nullopt;
}

// Whether a comma-separated header value holds the token, in any case.
bool HasToken(std::string_view list, std::string_view token) {
  // For example, "Keep-Alive , close" yields the item "Keep-Alive" and then "close", each trimmed
  // of spaces and tabs before the comparison.
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
      item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
      item.remove_suffix(1);
    if (SameLetters(item, token))
      return true;
    if (comma == std::string_view::npos)
      break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// A browser names the page that made it ask; the program and other local tools send neither.
bool FromWebPage(const LoggedRequest& request) {
  // Any Origin header counts, even one with an empty value.
  if (Header(request, "Origin"))
    return true;
  const std::optional<std::string_view> site = Header(request, "Sec-Fetch-Site");
  // A request without Sec-Fetch-Site is not treated as coming from a web page.
  return site && !SameLetters(*site, "none") && !SameLetters(*site, "same-origin");
}

bool KeepsAlive(const LoggedRequest& request) {
  const std::string_view connection = Header(request, "Connection").value_or("");
  // HTTP/1.1 stays open unless the client says close; any other version closes unless it says
  // keep-alive.
  if (request.version == "HTTP/1.1")
    return !HasToken(connection, "close");
  return HasToken(connection, "keep-alive");
}

// The server never reads request bodies: a request with one ends its connection.
bool HasBody(const LoggedRequest& request) {
  if (Header(request, "Transfer-Encoding"))
    return true;
  const std::optional<std::string_view> length = Header(request, "Content-Length");
  // The length is compared as text, so only the exact value "0" means no body; "00" ends the
  // connection.
  return length && *length != "0";
}

}  // namespace

Route RouteRequest(const LoggedRequest& request) {
  Route route;
  if (!request.version.starts_with("HTTP/1.") || request.target.empty() ||
      request.target.front() != '/') {
    route.kind = RouteKind::BadRequest;
    return route;
  }
  // This is worked out before the cross-site check, so a 403 may keep its connection. A 400 keeps
  // the default of false.
  route.keepAlive = KeepsAlive(request) && !HasBody(request);
  if (FromWebPage(request)) {
    route.kind = RouteKind::CrossSite;
    return route;
  }
  if (request.method != "GET" && request.method != "HEAD") {
    route.kind = RouteKind::MethodNotAllowed;
    // A 405 always closes, whatever the client asked for.
    route.keepAlive = false;
    return route;
  }
  route.headOnly = request.method == "HEAD";
  // A target that is neither a city page nor an icon keeps the default NotFound. A city page
  // without a city key gets an empty city.
  if (IsCityTarget(request.target)) {
    route.kind = RouteKind::CityPage;
    route.city = CityValue(request.target).value_or("");
  } else if (std::optional<std::string> name = IconName(request.target)) {
    route.kind = RouteKind::Icon;
    route.icon = std::move(*name);
  }
  return route;
}

}  // namespace qc::portal
