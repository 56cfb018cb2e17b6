#pragma once
// A request URL taken apart as a transfer hands it to the system: the host and port to connect
// to, and the target (path and query) for the request line; the location a redirect leads to;
// and the target in a form whose bytes survive the system's ANSI code page unchanged.
// Platform-free; the Windows transfer needs all of it, the Linux one leaves it to libcurl.

#include <optional>

#include "primitives/text.h"

namespace qc {

struct UrlParts {
  bool secure = false;  // https
  Text host;            // without the port; an IPv6 address without its brackets
  unsigned port = 80;
  Text target = "/";  // path and query, never empty
};

// http:// or https:// (any letter case), a host, an optional port of 1 to 65535, an optional
// target. Nothing for any other URL. User names and passwords in the URL are refused.
std::optional<UrlParts> SplitHttpUrl(const Text& url);

// Where a redirect from `from` to the Location value leads, as an absolute URL: an absolute
// http(s) URL stays as it is, "//host/..." keeps the scheme, "/..." the scheme and the host, and
// any other value replaces the last segment of the path. Nothing when `from` is no http(s) URL
// or the location names another scheme.
std::optional<Text> RedirectTarget(const Text& from, const Text& location);

// Whether a GBK character's two bytes come back as they were through code page 936 and back
// (the Windows tables leave a few codes unassigned).
using GbkPairCheck = bool (*)(unsigned char lead, unsigned char trail);

// The target as bytes that are the same before and after a round trip through the ANSI code
// page, whichever single-byte code page or code page 936 it is: printable ASCII and complete GBK
// characters stay raw; "\" (which the system turns into "/", alone or as a trail byte), the
// bytes of an incomplete or unassigned character (which code page 936 would swallow with the
// byte after them), and space, control and DEL bytes are percent-encoded. A portal decodes both
// forms alike. A check that refuses every pair encodes every byte above 0x7F, which no code page
// changes.
Text CodePageIndependentTarget(const Text& target, GbkPairCheck isExactPair);

}  // namespace qc
