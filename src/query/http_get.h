#pragma once
// The program's only network operation: a blocking HTTP/1.0 GET of a URL into bytes. It never
// reports an error to the user: whatever arrived before a failure is the body, and nothing at
// all gives empty bytes. The status code is not examined. The transfer itself is per platform
// (libcurl on Linux, WinINet on Windows); the URL rules, limits and test seam are shared.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>

#include "primitives/text.h"

namespace qc {

// Limits that keep a hostile or broken server from holding the program or its memory. A
// platform transfer honours every field.
struct HttpLimits {
  long connectTimeoutSeconds = 10;
  // The whole transfer, connecting included.
  long transferTimeoutSeconds = 60;
  long maxRedirects = 10;
  // More body bytes than this end the transfer, incomplete; the body holds the first ones.
  std::size_t maxBodyBytes = 16u * 1024u * 1024u;
  // Once connected, a transfer in which no byte arrives for this long ends, incomplete and timed
  // out; a slow transfer that keeps moving goes on. 0: no such limit.
  long inactivityTimeoutMilliseconds = 5000;
  // When set, the transfer ends at this moment, incomplete and timed out, whatever the limits
  // above still allow; connecting included. The query's time budget arrives here.
  std::optional<std::chrono::steady_clock::time_point> deadline;
  // When set, the transfer ends, incomplete, once the flag turns true: within about a second
  // with libcurl, at its next step with WinINet. A closing window's cancel arrives here.
  const std::atomic<bool>* cancel = nullptr;
};

// A transfer's outcome. complete is false when the transfer ended early for any reason (a
// reset, a time-out, fewer bytes than announced, the body cap); the body then holds what
// arrived before. timedOut tells the time-outs (connecting, inactivity, total, deadline) from
// the other reasons.
struct HttpResponse {
  Bytes body;
  bool complete = false;
  bool timedOut = false;
};

// What one call may take on top of the program's limits: the icons' smaller body cap, and the
// deadline of the query the call belongs to. The tighter of each pair applies. The query's
// cancel flag, when given, ends the transfer (HttpLimits::cancel).
struct HttpCallBounds {
  std::optional<std::size_t> maxBodyBytes;
  std::optional<std::chrono::steady_clock::time_point> deadline;
  const std::atomic<bool>* cancel = nullptr;
};

Bytes HttpGet(const Text& url);
// The same request, telling a finished transfer from a cut one. A deadline that has already
// passed gives a timed-out empty response without a request, a cancel already made an empty one.
HttpResponse HttpFetch(const Text& url, const HttpCallBounds& bounds = {});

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
// http_get_wininet.cpp). It may run on a worker thread (transfer_waiter.h) and touches no
// state of the program.
HttpResponse PlatformHttpFetch(const Text& requestUrl, const HttpLimits& limits);

}  // namespace qc
