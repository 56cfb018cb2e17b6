/*
 * Tests the pacing that decides whether the forecast service may be called. MayFetch is asked
 * before a request of a given number of counted calls, Sent records calls made, Failed starts or
 * doubles a back-off (or takes a retry-after), and Succeeded clears it. The tests pass in
 * steady-clock points by hand, so nothing waits. Saved and Restore carry the state across a
 * restart, aged by the wall clock between them.
 */
#include "portal/store/fetch_pacing.h"

#include <gtest/gtest.h>

namespace qc::portal::store {
namespace {

using namespace std::chrono_literals;
using Clock = FetchPacing::Clock;
using Wall = std::chrono::system_clock;

constexpr CallPriority kOwn = CallPriority::Own;
constexpr CallPriority kNeighbour = CallPriority::Neighbour;

TEST(FetchPacing, BacksOffDoublingAfterFailuresAndForgetsOnSuccess) {
  FetchPacing pacing;
  const Clock::time_point start = Clock::time_point(1000000s);
  EXPECT_TRUE(pacing.MayFetch(start, 6, kOwn));
  pacing.Failed(start, std::nullopt);
  // The first failure blocks for 30 s; the second, at 30 s, blocks for 60 s, so until 90 s.
  EXPECT_FALSE(pacing.MayFetch(start + 29s, 6, kOwn));
  EXPECT_TRUE(pacing.MayFetch(start + 30s, 6, kOwn));
  pacing.Failed(start + 30s, std::nullopt);
  EXPECT_FALSE(pacing.MayFetch(start + 89s, 6, kOwn));
  EXPECT_TRUE(pacing.MayFetch(start + 90s, 6, kOwn));
  // Twenty doublings from 30 s would far exceed the half-hour cap that BlockedUntil must show.
  for (int i = 0; i < 20; ++i)
    pacing.Failed(start, std::nullopt);
  EXPECT_EQ(pacing.BlockedUntil(), start + 30min);  // never longer than half an hour
  pacing.Succeeded();
  EXPECT_TRUE(pacing.MayFetch(start, 6, kOwn));
}

TEST(FetchPacing, HonoursRetryAfterWithinReason) {
  FetchPacing pacing;
  const Clock::time_point start = Clock::time_point(1000000s);
  pacing.Failed(start, 600s);
  EXPECT_FALSE(pacing.MayFetch(start + 599s, 1, kOwn));
  EXPECT_TRUE(pacing.MayFetch(start + 600s, 1, kOwn));
  // A retry-after of a year is cut to six hours from the failure.
  pacing.Failed(start, std::chrono::seconds(365 * 24 * 3600));
  EXPECT_EQ(pacing.BlockedUntil(), start + 6h);
}

// Each window is filled to its ceiling and no further; neighbours stop at their share.
TEST(FetchPacing, KeepsTheCallsOfEachWindowBelowItsCeiling) {
  const CallCeilings ceilings;
  struct Row {
    const char* window;
    std::chrono::seconds step;  // between requests
    std::chrono::seconds span;  // of the window
    int ceiling;
  };
  const Row rows[] = {
      {"minute", 0s, 60s, ceilings.perMinute},
      {"hour", 3s, 3600s, ceilings.perHour},
      {"day", 20s, 24h, ceilings.perDay},
  };
  for (const Row& row : rows) {
    for (CallPriority priority : {kOwn, kNeighbour}) {
      FetchPacing pacing;
      Clock::time_point now = Clock::time_point(1000000s);
      const Clock::time_point start = now;
      int sent = 0;
      // Each request costs 3 calls, and the loop runs until pacing refuses one or the window's
      // span has passed.
      while (now - start < row.span && pacing.MayFetch(now, 3, priority)) {
        pacing.Sent(now, 3);
        sent += 3;
        now += row.step;
      }
      const int share = priority == kOwn ? row.ceiling : row.ceiling * kNeighbourSharePercent / 100;
      EXPECT_LE(sent, share) << row.window;
      // Since requests come in threes, the total sent lands within one request below the share.
      EXPECT_GT(sent, share - 3) << row.window;
      // Once the window has passed, its calls no longer count.
      EXPECT_TRUE(pacing.MayFetch(start + row.span + 1s, 3, priority)) << row.window;
    }
  }
}

TEST(FetchPacing, ARestartKeepsTheBackOffAndTheCallsAgedByTheWallClock) {
  const CallCeilings ceilings{.perMinute = 100000, .perHour = 3000, .perDay = 100000};
  FetchPacing before(ceilings);
  const Clock::time_point then = Clock::time_point(1000000s);
  const Wall::time_point wall = Wall::time_point(1765580000s);
  for (int i = 0; i < 100; ++i)
    before.Sent(then, 3);
  before.Failed(then, 600s);
  const std::string saved = before.Saved(then, wall);

  struct Row {
    const char* rule;
    std::chrono::seconds wallStep;  // from saving to restoring
    std::chrono::seconds blockedFor;
  };
  const Row rows[] = {
      {"restarted at once", 0s, 600s},
      {"restarted after two minutes", 120s, 480s},
      {"the wall clock went back eight hours", -8h, 600s},
      {"the wall clock went forward a day", 24h, 0s},
  };
  for (const Row& row : rows) {
    FetchPacing after(ceilings);
    // The monotonic clock starts again near zero, so only the wall clock links the saved state to
    // now.
    const Clock::time_point now = Clock::time_point(5s);  // another boot
    after.Restore(saved, now, wall + row.wallStep);
    if (row.blockedFor > 0s)
      EXPECT_EQ(after.BlockedUntil(), now + row.blockedFor) << row.rule;
    else
      EXPECT_FALSE(after.BlockedUntil() && *after.BlockedUntil() > now) << row.rule;
    // The 300 calls of the last hour still count, unless the hour has passed.
    const bool hourPassed = row.wallStep >= 1h;
    // Asking for 3000 - 300 + 1 = 2701 calls is one too many while the 300 saved calls still
    // count.
    EXPECT_EQ(after.MayFetch(now + row.blockedFor, ceilings.perHour - 300 + 1, kOwn), hourPassed)
        << row.rule;
  }
}

}  // namespace
}  // namespace qc::portal::store
