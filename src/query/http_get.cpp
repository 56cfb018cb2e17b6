/*
 * Holds the process-wide limits and an optional test transport. HttpFetch puts the URL into
 * request-line form, merges the program's limits with the call's bounds, and answers a cancel or
 * an expired deadline without a request. Otherwise it hands the merged limits to the platform
 * transfer through RunTransfer.
 */
#include "query/http_get.h"

#include <algorithm>
#include <cstdio>

#include "query/transfer_waiter.h"

namespace qc {
namespace {

// A function-local static, so the defaults exist before any first use.
HttpLimits& Limits() {
  static HttpLimits limits;
  return limits;
}

HttpTransport g_transport = nullptr;

bool IsWhiteSpace(unsigned char c) {
  // '\t' through '\r' covers tab, line feed, vertical tab, form feed and carriage return.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

void SetHttpTransport(HttpTransport transport) {
  g_transport = transport;
}
void SetHttpLimits(const HttpLimits& limits) {
  Limits() = limits;
}
const HttpLimits& CurrentHttpLimits() {
  return Limits();
}

Text RequestUrl(const Text& url) {
  std::size_t begin = 0;
  while (begin < url.size() && IsWhiteSpace(static_cast<unsigned char>(url[begin])))
    ++begin;
  std::size_t end = url.find('#', begin);
  if (end == Text::npos)
    end = url.size();
  Text out;
  out.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    // For example, a space becomes "%20". Four bytes hold the three characters and the terminator.
    if (c <= 0x20 || c == 0x7F) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

HttpResponse HttpFetch(const Text& url, const HttpCallBounds& bounds) {
  // A transport skips RequestUrl and every limit.
  if (g_transport != nullptr)
    return HttpResponse{g_transport(url), true};
  const Text target = RequestUrl(url);
  if (target.empty())
    return HttpResponse{};
  HttpLimits limits = Limits();
  if (bounds.maxBodyBytes)
    limits.maxBodyBytes = std::min(limits.maxBodyBytes, *bounds.maxBodyBytes);
  if (bounds.deadline)
    limits.deadline =
        limits.deadline ? std::min(*limits.deadline, *bounds.deadline) : *bounds.deadline;
  // The call's cancel flag replaces the program's.
  if (bounds.cancel)
    limits.cancel = bounds.cancel;
  if (limits.cancel && limits.cancel->load())
    return HttpResponse{};
  if (limits.deadline && *limits.deadline <= std::chrono::steady_clock::now())
    return HttpResponse{Bytes(), false, true};
  HttpResponse response;
  RunTransfer([&] { response = PlatformHttpFetch(target, limits); });
  return response;
}

Bytes HttpGet(const Text& url) {
  // complete and timedOut are dropped: a cut transfer returns its partial bytes as if whole.
  return HttpFetch(url).body;
}

}  // namespace qc
