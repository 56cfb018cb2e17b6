// The Linux transfer: libcurl's easy interface, one handle per call.
#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "query/http_get.h"

namespace qc {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// One client context for the whole process, opened on the first call and kept until exit.
void OpenClientContext() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  CURL* curl = nullptr;
  Bytes* body = nullptr;
  std::size_t cap = 0;
  std::chrono::milliseconds inactivity{0};
  const std::atomic<bool>* cancel = nullptr;
  // When the last byte arrived, or when the connection was made if none has yet.
  std::optional<Clock::time_point> lastActivity;
  bool stalled = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  const std::size_t room = transfer->cap - transfer->body->size();
  const std::size_t take = n < room ? n : room;
  transfer->body->insert(transfer->body->end(), data, data + take);
  if (n > 0)
    transfer->lastActivity = Clock::now();
  // Returning less than offered stops the transfer; the bytes so far are the result.
  return take;
}

std::size_t CollectHeader(char*, std::size_t size, std::size_t count, void* user) {
  static_cast<Transfer*>(user)->lastActivity = Clock::now();
  return size * count;
}

// libcurl calls this at least once a second while a transfer waits, which is as fine as the
// inactivity limit needs to be, and as quick as a cancel is answered.
int WatchTransfer(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  if (transfer->cancel != nullptr && transfer->cancel->load())
    return 1;  // ends the transfer
  if (transfer->inactivity.count() <= 0)
    return 0;
  const Clock::time_point now = Clock::now();
  if (!transfer->lastActivity) {
    // Connecting has its own time-out; the inactivity clock starts once connected.
    curl_off_t connected = 0;
    if (curl_easy_getinfo(transfer->curl, CURLINFO_CONNECT_TIME_T, &connected) == CURLE_OK &&
        connected > 0)
      transfer->lastActivity = now;
    return 0;
  }
  if (now - *transfer->lastActivity >= transfer->inactivity) {
    transfer->stalled = true;
    return 1;  // ends the transfer
  }
  return 0;
}

// The seconds limit, shortened to what the deadline leaves; at least one millisecond, since 0
// would mean no limit to libcurl.
long Milliseconds(long seconds, const HttpLimits& limits) {
  long ms = seconds * 1000;
  if (limits.deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*limits.deadline - Clock::now());
    ms = std::min<long>(ms, static_cast<long>(left.count()));
  }
  return std::max(ms, 1L);
}

}  // namespace

HttpResponse PlatformHttpFetch(const Text& target, const HttpLimits& limits) {
  OpenClientContext();
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (curl == nullptr)
    return response;
  Transfer transfer;
  transfer.curl = curl;
  transfer.body = &response.body;
  transfer.cap = limits.maxBodyBytes;
  transfer.inactivity = std::chrono::milliseconds(limits.inactivityTimeoutMilliseconds);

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
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   Milliseconds(limits.connectTimeoutSeconds, limits));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(limits.transferTimeoutSeconds, limits));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  transfer.cancel = limits.cancel;
  if (limits.inactivityTimeoutMilliseconds > 0 || limits.cancel != nullptr) {
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, WatchTransfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  }
  // The proxy comes from the environment, as the system configures it; no credentials of ours.
  curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, "");
  curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, "");

  // A failed or cut transfer keeps what arrived; it is only marked as incomplete.
  const CURLcode result = curl_easy_perform(curl);
  response.complete = result == CURLE_OK;
  response.timedOut = result == CURLE_OPERATION_TIMEDOUT || transfer.stalled;

  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

}  // namespace qc
