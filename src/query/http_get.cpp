#include "query/http_get.h"

#include <cstdio>

namespace qc {
namespace {

HttpLimits& Limits() {
  static HttpLimits limits;
  return limits;
}

HttpTransport g_transport = nullptr;

bool IsWhiteSpace(unsigned char c) {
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

HttpResponse HttpFetch(const Text& url) {
  if (g_transport != nullptr)
    return HttpResponse{g_transport(url), true};
  const Text target = RequestUrl(url);
  if (target.empty())
    return HttpResponse{};
  return PlatformHttpFetch(target, Limits());
}

Bytes HttpGet(const Text& url) {
  return HttpFetch(url).body;
}

}  // namespace qc
