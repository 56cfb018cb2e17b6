/*
 * The libcurl form of FetchUrl: one easy handle per call, curl's global setup done once per
 * process, and two callbacks that fill a Transfer with the capped body and any Retry-After delay
 * before the result is built from it.
 */
#include <curl/curl.h>

#include <charconv>
#include <mutex>
#include <string_view>

#include "portal/openmeteo/forecast_fetch.h"

namespace qc::portal::openmeteo {
namespace {

struct Transfer {
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  std::optional<std::chrono::seconds> retryAfter;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context) {
  auto* transfer = static_cast<Transfer*>(context);
  const std::size_t bytes = size * count;
  // With maxBytes 100, 90 bytes held and a 20-byte chunk, 110 exceeds the cap, so the chunk is
  // refused and the transfer is marked too large.
  if (transfer->body.size() + bytes > transfer->maxBytes) {
    transfer->tooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  transfer->body.append(data, bytes);
  return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* context) {
  auto* transfer = static_cast<Transfer*>(context);
  std::string_view line(data, size * count);
  constexpr std::string_view kName = "retry-after:";
  if (line.size() > kName.size()) {
    bool matches = true;
    for (std::size_t i = 0; i < kName.size() && matches; ++i)
      matches = (line[i] | 0x20) == kName[i];
    if (matches) {
      std::string_view value = line.substr(kName.size());
      while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
      long seconds = 0;
      // A value such as "120\r\n" stops at '\r' and gives 120 s; a date starts with a letter,
      // parses no digits and is ignored.
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
      if (error == std::errc() && end != value.data() && seconds >= 0)
        transfer->retryAfter = std::chrono::seconds(seconds);
    }
  }
  // Every header line is accepted whole; returning fewer bytes would make curl abort the transfer.
  return size * count;
}

void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

FetchResult FetchUrl(const std::string& url, const FetchLimits& limits) {
  InitialiseOnce();
  FetchResult result;
  CURL* curl = curl_easy_init();
  if (curl == nullptr)
    return result;
  Transfer transfer;
  transfer.maxBytes = limits.maxBytes;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is not followed and comes back as its own 3xx status.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Signals would reach other threads of the server; time-outs work without them.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode
  curl_easy_setopt(curl, CURLOPT_USERAGENT, limits.userAgent.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  result.status = status;
  result.retryAfter = transfer.retryAfter;
  // The status is kept even when the transfer failed, but a body cut for size is neither marked
  // completed nor returned.
  result.completed = code == CURLE_OK && !transfer.tooLarge;
  if (result.completed)
    result.body = std::move(transfer.body);
  return result;
}

}  // namespace qc::portal::openmeteo
