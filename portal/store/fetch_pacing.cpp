/*
 * Decides whether calls to the forecast service may be sent now. It keeps a deque of the last
 * day's sends as (time, calls) pairs, plus a back-off deadline after failures. MayFetch checks the
 * minute, hour and day ceilings, scaled down for neighbour calls; Sent records a send, Succeeded
 * clears the back-off and Failed lengthens it. Saved and Restore carry this state across a restart
 * as ages and a wall time.
 */
#include "portal/store/fetch_pacing.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace qc::portal::store {
namespace {

using namespace std::chrono_literals;

// After the first failure the service is left alone for 30 s, doubling up to half an hour: an
// outage costs a few dozen calls a day, and a recovery is seen within that half hour.
constexpr std::chrono::seconds kFirstBackOff{30};
constexpr std::chrono::seconds kLongestBackOff{30 * 60};
// A Retry-After beyond this is taken for a mistake: the data must not stay frozen for days.
constexpr std::chrono::seconds kLongestRetryAfter{6 * 3600};
constexpr std::chrono::hours kDay{24};

constexpr std::string_view kMagic = "qingchuang-pacing 1\n";
// A saved state lists at most a day of requests; more lines than this are not one.
constexpr std::size_t kMostSavedRequests = 20000;

// Skips leading spaces and parses a signed integer, advancing line past it; returns nullopt when
// no digits follow.
std::optional<long long> NumberAt(std::string_view& line) {
  while (!line.empty() && line.front() == ' ')
    line.remove_prefix(1);
  long long value = 0;
  auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (error != std::errc() || end == line.data())
    return std::nullopt;
  line.remove_prefix(static_cast<std::size_t>(end - line.data()));
  return value;
}

long long Milliseconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

}  // namespace

bool FetchPacing::MayFetch(Clock::time_point now, int calls, CallPriority priority) const {
  if (blockedUntil_ && now < *blockedUntil_)
    return false;
  const int percent = priority == CallPriority::Own ? 100 : kNeighbourSharePercent;
  auto within = [&](std::chrono::steady_clock::duration window, int ceiling) {
    // The limit is ceiling × percent / 100 in integer arithmetic. With a per-minute ceiling of 10
    // and 8 calls in the last minute, 3 more own calls would make 11 and are refused.
    return CallsSince(now - window) + calls <= static_cast<long long>(ceiling) * percent / 100;
  };
  return within(1min, ceilings_.perMinute) && within(1h, ceilings_.perHour) &&
         within(kDay, ceilings_.perDay);
}

void FetchPacing::Sent(Clock::time_point now, int calls) {
  // Entries older than a day count in no window. sent_ stays in time order as long as now never
  // decreases between calls, and CallsSince relies on this when it walks back from the newest
  // entry and stops at the first older one.
  while (!sent_.empty() && sent_.front().first < now - kDay)
    sent_.pop_front();
  sent_.emplace_back(now, calls);
}

void FetchPacing::Succeeded() {
  failures_ = 0;
  blockedUntil_.reset();
}

void FetchPacing::Failed(Clock::time_point now, std::optional<std::chrono::seconds> retryAfter) {
  failures_ = std::min(failures_ + 1, 16);
  // The wait doubles from 30 s: 30, 60, 120, 240, 480, 960, then 1920, which is capped to 1800.
  // Capping failures_ at 16 and the shift at 6 keeps the product small.
  std::chrono::seconds wait = kFirstBackOff * (1 << std::min(failures_ - 1, 6));
  wait = std::min(wait, kLongestBackOff);
  // A Retry-After can only lengthen the wait, and it counts for at most six hours.
  if (retryAfter)
    wait = std::max(wait, std::min(*retryAfter, kLongestRetryAfter));
  blockedUntil_ = now + wait;
}

int FetchPacing::CallsSince(Clock::time_point since) const {
  int calls = 0;
  for (auto it = sent_.rbegin(); it != sent_.rend() && it->first >= since; ++it)
    calls += it->second;
  return calls;
}

std::string FetchPacing::Saved(Clock::time_point now,
                               std::chrono::system_clock::time_point wallNow) const {
  std::string text(kMagic);
  text +=
      "saved " +
      std::to_string(
          std::chrono::duration_cast<std::chrono::seconds>(wallNow.time_since_epoch()).count()) +
      "\n";
  text += "failures " + std::to_string(failures_) + "\n";
  // The deadline and send times are written as milliseconds before now, and the wall time as
  // seconds since the epoch, so Restore can rebase them on a new steady clock.
  if (blockedUntil_ && *blockedUntil_ > now)
    text += "blocked " + std::to_string(Milliseconds(*blockedUntil_ - now)) + "\n";
  for (const auto& [when, calls] : sent_) {
    if (when >= now - kDay)
      text +=
          "sent " + std::to_string(Milliseconds(now - when)) + " " + std::to_string(calls) + "\n";
  }
  return text;
}

void FetchPacing::Restore(std::string_view saved, Clock::time_point now,
                          std::chrono::system_clock::time_point wallNow) {
  if (!saved.starts_with(kMagic))
    return;
  saved.remove_prefix(kMagic.size());
  std::optional<long long> savedAt;
  int failures = 0;
  std::chrono::milliseconds blocked{0};
  std::vector<std::pair<std::chrono::milliseconds, int>> requests;  // age, calls
  // Lines without a number, with a negative number or with an unknown name are skipped. The loop
  // stops once kMostSavedRequests sends are taken.
  while (!saved.empty() && requests.size() < kMostSavedRequests) {
    const std::size_t end = std::min(saved.find('\n'), saved.size());
    std::string_view line = saved.substr(0, end);
    saved.remove_prefix(std::min(end + 1, saved.size()));
    const std::size_t blank = line.find(' ');
    const std::string_view name = line.substr(0, blank);
    line.remove_prefix(std::min(blank, line.size()));
    const std::optional<long long> first = NumberAt(line);
    if (!first || *first < 0)
      continue;
    if (name == "saved") {
      savedAt = *first;
    } else if (name == "failures") {
      failures = static_cast<int>(std::min<long long>(*first, 16));
    } else if (name == "blocked") {
      blocked = std::min<std::chrono::milliseconds>(std::chrono::milliseconds(*first),
                                                    kLongestRetryAfter);
    } else if (name == "sent") {
      const std::optional<long long> calls = NumberAt(line);
      // A send counts only if it has 1 to 1000 calls and an age of at most a day.
      if (calls && *calls > 0 && *calls <= 1000 && *first <= Milliseconds(kDay))
        requests.emplace_back(std::chrono::milliseconds(*first), static_cast<int>(*calls));
    }
  }
  // Without a saved time the elapsed time is unknown, so nothing is restored.
  if (!savedAt)
    return;
  // The wall time since saving: never negative (a clock set back), and at most a day.
  const long long wallSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(wallNow.time_since_epoch()).count();
  const std::chrono::milliseconds elapsed =
      std::chrono::seconds(std::clamp<long long>(wallSeconds - *savedAt, 0, 24 * 3600));
  // Merging keeps the worse state: the higher failure count and the later deadline.
  failures_ = std::max(failures_, failures);
  if (blocked > elapsed) {
    // For example, blocked 600000 ms with the state saved 120 s of wall time ago leaves 480 s of
    // blocking from now.
    const Clock::time_point until = now + (blocked - elapsed);
    blockedUntil_ = blockedUntil_ ? std::max(*blockedUntil_, until) : until;
  }
  // Sorting puts the oldest first, so the rebased points run in time order; sends that were
  // already in sent_ follow them, and any send whose age plus elapsed reaches a day is dropped.
  std::sort(requests.begin(), requests.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::deque<std::pair<Clock::time_point, int>> restored;
  for (const auto& [age, calls] : requests) {
    if (age + elapsed < kDay)
      restored.emplace_back(now - (age + elapsed), calls);
  }
  restored.insert(restored.end(), sent_.begin(), sent_.end());
  sent_ = std::move(restored);
}

}  // namespace qc::portal::store
