#pragma once
// One HTTPS (or, for the tests' stand-in, HTTP) GET of the forecast service, bounded in time and
// size, with certificate checks on. It reports what came back; it neither retries nor parses.
// One implementation per platform: libcurl on Linux, WinHTTP on Windows.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "portal/store/store_limits.h"

namespace qc::portal::openmeteo {

struct FetchLimits {
  std::chrono::milliseconds total =
      store::kTransferLimit;  // the whole transfer, connection included
  std::chrono::milliseconds connect = store::kConnectLimit;  // reaching the server
  std::size_t maxBytes = store::kMaxAnswerBytes;             // a longer body is a failure
  std::string userAgent = "qingchuang-portal/1.0 (desktop weather program)";
};

struct FetchResult {
  bool completed = false;  // an HTTP answer arrived whole; false for time-outs, cuts, refusals
  long status = 0;         // the HTTP status when completed
  std::string body;
  // From a Retry-After header in seconds; dates are not honoured, a plain delay is what the
  // service sends.
  std::optional<std::chrono::seconds> retryAfter;
};

FetchResult FetchUrl(const std::string& url, const FetchLimits& limits);

}  // namespace qc::portal::openmeteo
