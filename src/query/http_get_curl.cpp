// The Linux transfer: libcurl's easy interface, one handle per call.
#include <curl/curl.h>

#include <mutex>

#include "query/http_get.h"

namespace qc {
namespace {

constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// One client context for the whole process, opened on the first call and kept until exit.
void OpenClientContext() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  Bytes* body;
  std::size_t cap;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  const std::size_t room = sink->cap - sink->body->size();
  const std::size_t take = n < room ? n : room;
  sink->body->insert(sink->body->end(), data, data + take);
  // Returning less than offered stops the transfer; the bytes so far are the result.
  return take;
}

}  // namespace

HttpResponse PlatformHttpFetch(const Text& target, const HttpLimits& limits) {
  OpenClientContext();
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (curl == nullptr)
    return response;
  Sink sink{&response.body, limits.maxBodyBytes};

  curl_slist* headers = curl_slist_append(nullptr, "Accept: */*");
  curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
  // Each call has a connection of its own, closed before it returns.
  curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.transferTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  // The proxy comes from the environment, as the system configures it; no credentials of ours.
  curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, "");
  curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, "");

  // A failed or cut transfer keeps what arrived; it is only marked as incomplete.
  response.complete = curl_easy_perform(curl) == CURLE_OK;

  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

}  // namespace qc
