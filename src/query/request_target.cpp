#include "query/request_target.h"

#include <cstdio>
#include <string_view>

namespace qc {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i])
      return false;
  }
  return true;
}

// The length of "http://" or "https://" at the start, or 0.
size_t SchemeLength(std::string_view url) {
  if (StartsWithNoCase(url, "http://"))
    return 7;
  if (StartsWithNoCase(url, "https://"))
    return 8;
  return 0;
}

bool HasScheme(std::string_view text) {
  // A scheme is letters, digits, "+", "-" and "." before the first ":", starting with a letter.
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0)
    return false;
  for (size_t i = 0; i < colon; ++i) {
    const char c = text[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Letters pass anywhere, but digits, "+", "-" and "." pass only after the first character:
    // "svn+ssh:" is a scheme, "1a:" is not.
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
      return false;
  }
  return true;
}

bool IsGbkLead(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}

bool IsGbkTrail(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE);
}

void AppendEncoded(Text& out, unsigned char c) {
  char escaped[4];
  // Writes "%" and two uppercase hex digits plus the terminator, exactly four bytes: 0x5C becomes
  // "%5C".
  std::snprintf(escaped, sizeof escaped, "%%%02X", c);
  out += escaped;
}

}  // namespace

std::optional<UrlParts> SplitHttpUrl(const Text& url) {
  const size_t schemeLength = SchemeLength(url);
  if (schemeLength == 0)
    return std::nullopt;
  UrlParts parts;
  parts.secure = schemeLength == 8;
  parts.port = parts.secure ? 443 : 80;
  const std::string_view rest = std::string_view(url).substr(schemeLength);
  const size_t authorityEnd = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, authorityEnd);
  if (authorityEnd != std::string_view::npos) {
    parts.target = Text(rest.substr(authorityEnd));
    if (parts.target.front() == '?')
      parts.target.insert(0, "/");
  }
  if (authority.find('@') != std::string_view::npos)
    return std::nullopt;
  std::string_view port;
  bool hasPort = false;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos)
      return std::nullopt;
    // "[]" gives an empty host here, which is refused below.
    parts.host = Text(authority.substr(1, close - 1));
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':')
      return std::nullopt;
    hasPort = !after.empty();
    port = after.substr(hasPort ? 1 : 0);
  } else {
    // The first colon splits host from port, so an unbracketed "::1" leaves an empty host and is
    // refused.
    const size_t colon = authority.find(':');
    parts.host = Text(authority.substr(0, colon));
    hasPort = colon != std::string_view::npos;
    if (hasPort)
      port = authority.substr(colon + 1);
    if (parts.host.find_first_of("[]") != Text::npos)
      return std::nullopt;
  }
  if (parts.host.empty())
    return std::nullopt;
  // "host:" with nothing after the colon keeps the scheme's port.
  if (hasPort && !port.empty()) {
    // At most five digits keeps stoul well in range; "08080" is accepted as 8080, while "65536"
    // and "0" fail the next check.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    const unsigned long value = std::stoul(Text(port));
    if (value == 0 || value > 65535)
      return std::nullopt;
    parts.port = static_cast<unsigned>(value);
  }
  return parts;
}

std::optional<Text> RedirectTarget(const Text& from, const Text& location) {
  const size_t schemeLength = SchemeLength(from);
  if (schemeLength == 0)
    return std::nullopt;
  if (SchemeLength(location) != 0)
    return location;
  if (HasScheme(location))
    return std::nullopt;  // ftp:, file:, ... are never followed
  // The scheme keeps the letter case it has in from, without "://".
  const std::string_view scheme = std::string_view(from).substr(0, schemeLength - 3);
  if (location.rfind("//", 0) == 0)
    return Text(scheme) + ":" + location;
  const size_t targetStart = from.find_first_of("/?", schemeLength);
  const Text origin = from.substr(0, targetStart);
  if (!location.empty() && location.front() == '/')
    return origin + location;
  // Relative to the folder of the current path; the query is not part of it.
  Text path = targetStart == Text::npos ? Text("/") : from.substr(targetStart);
  path = path.substr(0, path.find('?'));
  if (path.empty() || path.front() != '/')
    path.insert(0, "/");
  path.erase(path.rfind('/') + 1);
  return origin + path + location;
}

Text CodePageIndependentTarget(const Text& target, GbkPairCheck isExactPair) {
  Text out;
  // The worst case encodes every byte into three.
  out.reserve(target.size() * 3);
  size_t i = 0;
  while (i < target.size()) {
    const auto c = static_cast<unsigned char>(target[i]);
    // A lead byte that is the target's last byte has no partner and is encoded alone below.
    if (IsGbkLead(c) && i + 1 < target.size()) {
      const auto trail = static_cast<unsigned char>(target[i + 1]);
      if (IsGbkTrail(trail)) {
        // A whole character: raw when it converts exactly and has no "\" in it, otherwise both
        // bytes encoded, so the lead byte cannot take the next byte in with it.
        if (trail != '\\' && isExactPair(c, trail)) {
          out += target.substr(i, 2);
        } else {
          AppendEncoded(out, c);
          AppendEncoded(out, trail);
        }
        i += 2;
        continue;
      }
    }
    // "a b" becomes "a%20b"; a byte above 0x7E that starts no complete pair is encoded as well.
    if (c > 0x20 && c < 0x7F && c != '\\')
      out += static_cast<char>(c);
    else
      AppendEncoded(out, c);
    ++i;
  }
  return out;
}

}  // namespace qc
