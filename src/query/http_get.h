#pragma once
// The program's only network operation: a blocking HTTP/1.0 GET of a URL into bytes. It never
// reports an error to the user: whatever arrived before a failure is the body, and nothing at
// all gives empty bytes. The status code is not examined. The transfer itself is per platform
// (libcurl on Linux, WinINet on Windows); the URL rules, limits and test seam are shared.

#include <chrono>
#include <optional>

#include "primitives/text.h"

namespace qc {

// Limits that keep a hostile or broken server from holding the program or its memory.
struct HttpLimits {
  long connectTimeoutSeconds = 10;
  long transferTimeoutSeconds = 60;
  long maxRedirects = 10;
  std::size_t maxBodyBytes = 16u * 1024u * 1024u;
};

// A transfer's outcome. complete is false when the transfer ended early for any reason (a
// reset, a time-out, fewer bytes than announced, the body cap); the body then holds what
// arrived before.
struct HttpResponse {
  Bytes body;
  bool complete = false;
};

Bytes HttpGet(const Text& url);
// The same request, telling a finished transfer from a cut one.
HttpResponse HttpFetch(const Text& url);

// Fuzzers and benchmarks answer requests without a network; nullptr restores the real client.
// A transport's answers count as complete.
using HttpTransport = Bytes (*)(const Text& url);
void SetHttpTransport(HttpTransport transport);

// Tests shorten the time-outs; the program uses the defaults.
void SetHttpLimits(const HttpLimits& limits);
const HttpLimits& CurrentHttpLimits();

// The URL as it goes onto the request line: leading white space and any "#..." dropped, and the
// bytes a request line cannot carry (space, control bytes, DEL) percent-encoded. Every other
// byte, GBK included, stays as it is.
Text RequestUrl(const Text& url);

// The platform's transfer of a RequestUrl under the given limits (http_get_curl.cpp,
// http_get_wininet.cpp).
HttpResponse PlatformHttpFetch(const Text& requestUrl, const HttpLimits& limits);

}  // namespace qc
