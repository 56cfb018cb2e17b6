#pragma once
// How often the store may ask the forecast service: a back-off after failures (honouring
// Retry-After) and ceilings of calls per minute, hour and day below the free service's limits,
// with a share of them that neighbours may not use. It runs on a monotonic clock, and its state
// can be saved and restored across a restart. Not thread-safe: its owner holds the lock. It sends
// nothing itself.

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "portal/store/store_limits.h"

namespace qc::portal::store {

// Who a request is for: the place a person asked about, or the neighbours of its page.
enum class CallPriority { Own, Neighbour };

class FetchPacing {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FetchPacing(CallCeilings ceilings = {}) : ceilings_(ceilings) {}

  // Whether a request that the service counts as `calls` calls may go out now.
  bool MayFetch(Clock::time_point now, int calls, CallPriority priority) const;
  // A request of `calls` calls went out.
  void Sent(Clock::time_point now, int calls);
  void Succeeded();
  // The service failed or refused; retryAfter is the delay it asked for, if any.
  void Failed(Clock::time_point now, std::optional<std::chrono::seconds> retryAfter);

  std::optional<Clock::time_point> BlockedUntil() const { return blockedUntil_; }

  // The state as text, with ages instead of clock readings and the wall time of saving.
  std::string Saved(Clock::time_point now, std::chrono::system_clock::time_point wallNow) const;
  // Takes over a saved state; text that is not one, or lines that are not, are ignored. The wall
  // time between saving and now ages the state; a wall clock that went back ages it by nothing,
  // so a clock step never lengthens a wait beyond what was saved.
  void Restore(std::string_view saved, Clock::time_point now,
               std::chrono::system_clock::time_point wallNow);

 private:
  int CallsSince(Clock::time_point since) const;

  CallCeilings ceilings_;
  std::deque<std::pair<Clock::time_point, int>> sent_;  // oldest first
  int failures_ = 0;
  std::optional<Clock::time_point> blockedUntil_;
};

}  // namespace qc::portal::store
