#include "portal/openmeteo/fetch_pacing.h"

#include <algorithm>

namespace qc::portal::openmeteo {
namespace {

// After the first failure the service is left alone for 30 s, doubling up to half an hour: an
// outage costs a few dozen calls a day, and a recovery is seen within that half hour.
constexpr std::chrono::seconds kFirstBackOff{30};
constexpr std::chrono::seconds kLongestBackOff{30 * 60};
// A Retry-After beyond this is taken for a mistake: the data must not stay frozen for days.
constexpr std::chrono::seconds kLongestRetryAfter{6 * 3600};

}  // namespace

bool FetchPacing::MayFetch(Clock::time_point now, int calls) const {
  if (blockedUntil_ && now < *blockedUntil_)
    return false;
  return CallsSince(now - std::chrono::hours(1)) + calls <= ceilings_.perHour &&
         CallsSince(now - std::chrono::hours(24)) + calls <= ceilings_.perDay;
}

void FetchPacing::Sent(Clock::time_point now, int calls) {
  while (!sent_.empty() && sent_.front().first < now - std::chrono::hours(24))
    sent_.pop_front();
  sent_.emplace_back(now, calls);
}

void FetchPacing::Succeeded() {
  failures_ = 0;
  blockedUntil_.reset();
}

void FetchPacing::Failed(Clock::time_point now, std::optional<std::chrono::seconds> retryAfter) {
  failures_ = std::min(failures_ + 1, 16);
  std::chrono::seconds wait = kFirstBackOff * (1 << std::min(failures_ - 1, 6));
  wait = std::min(wait, kLongestBackOff);
  if (retryAfter)
    wait = std::max(wait, std::min(*retryAfter, kLongestRetryAfter));
  blockedUntil_ = now + wait;
}

int FetchPacing::CallsSince(Clock::time_point since) const {
  int calls = 0;
  for (const auto& [when, count] : sent_) {
    if (when >= since)
      calls += count;
  }
  return calls;
}

}  // namespace qc::portal::openmeteo
