#pragma once
// How often the real source may ask the forecast service: a back-off after failures (honouring
// Retry-After) and a ceiling of calls per hour and per day well below the free service's limits.
// Not thread-safe: its owner holds the lock. It sends nothing itself.

#include <chrono>
#include <deque>
#include <optional>

namespace qc::portal::openmeteo {

// The service allows 5,000 calls an hour and 10,000 a day; one portal stays far below. A call is
// what the service counts: each place of a request, times each block of ten variables.
struct PacingCeilings {
  int perHour = 1000;
  int perDay = 4000;
};

class FetchPacing {
 public:
  using Clock = std::chrono::system_clock;

  using Ceilings = PacingCeilings;

  explicit FetchPacing(Ceilings ceilings = {}) : ceilings_(ceilings) {}

  // Whether a request that the service counts as `calls` calls may go out now.
  bool MayFetch(Clock::time_point now, int calls) const;
  // A request of `calls` calls went out.
  void Sent(Clock::time_point now, int calls);
  void Succeeded();
  // The service failed or refused; retryAfter is the delay it asked for, if any.
  void Failed(Clock::time_point now, std::optional<std::chrono::seconds> retryAfter);

  std::optional<Clock::time_point> BlockedUntil() const { return blockedUntil_; }

 private:
  int CallsSince(Clock::time_point since) const;

  Ceilings ceilings_;
  std::deque<std::pair<Clock::time_point, int>> sent_;
  int failures_ = 0;
  std::optional<Clock::time_point> blockedUntil_;
};

}  // namespace qc::portal::openmeteo
