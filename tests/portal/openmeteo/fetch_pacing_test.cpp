/*
 * Drives FetchPacing on made-up time points, so no test waits on a real clock. A failure blocks
 * fetching for a while: 30 s at first, doubling with each further failure up to half an hour, or
 * for the Retry-After the service sent, up to six hours. Succeeded lifts the block. Sent counts
 * calls, and MayFetch refuses a batch that would pass the hourly or daily ceiling.
 */
#include "portal/openmeteo/fetch_pacing.h"

#include <gtest/gtest.h>

namespace qc::portal::openmeteo {
namespace {

using namespace std::chrono_literals;
using Clock = FetchPacing::Clock;

TEST(FetchPacing, BacksOffDoublingAfterFailuresAndForgetsOnSuccess) {
  FetchPacing pacing;
  // A time point far from the clock's epoch, so that subtracting waits from it never goes below
  // zero.
  const Clock::time_point start = Clock::time_point(1000000s);
  EXPECT_TRUE(pacing.MayFetch(start, 6));
  pacing.Failed(start, std::nullopt);
  EXPECT_FALSE(pacing.MayFetch(start + 29s, 6));
  EXPECT_TRUE(pacing.MayFetch(start + 30s, 6));
  // The second failure doubles the wait to 60 s, so the block now ends at start + 90 s.
  pacing.Failed(start + 30s, std::nullopt);
  EXPECT_FALSE(pacing.MayFetch(start + 89s, 6));
  EXPECT_TRUE(pacing.MayFetch(start + 90s, 6));
  // Twenty more doublings from 30 s would reach weeks, so only the cap can explain the half-hour
  // result.
  for (int i = 0; i < 20; ++i)
    pacing.Failed(start, std::nullopt);
  EXPECT_EQ(pacing.BlockedUntil(), start + 30min);  // never longer than half an hour
  pacing.Succeeded();
  EXPECT_TRUE(pacing.MayFetch(start, 6));
}

TEST(FetchPacing, HonoursRetryAfterWithinReason) {
  FetchPacing pacing;
  const Clock::time_point start = Clock::time_point(1000000s);
  pacing.Failed(start, 600s);
  EXPECT_FALSE(pacing.MayFetch(start + 599s, 1));
  EXPECT_TRUE(pacing.MayFetch(start + 600s, 1));
  // A year-long Retry-After is cut to six hours, measured from the time of this failure.
  pacing.Failed(start, std::chrono::seconds(365 * 24 * 3600));
  EXPECT_EQ(pacing.BlockedUntil(), start + 6h);
}

TEST(FetchPacing, KeepsTheCallsPerHourAndPerDayBelowTheCeilings) {
  FetchPacing pacing;
  Clock::time_point now = Clock::time_point(1000000s);
  int sent = 0;
  // Each batch of 18 goes out a second later, so the hourly count only grows, and the loop ends
  // once one more batch would pass perHour. The sum therefore lands within 18 of the ceiling.
  while (pacing.MayFetch(now, 18)) {
    pacing.Sent(now, 18);
    sent += 18;
    now += 1s;
  }
  EXPECT_LE(sent, PacingCeilings{}.perHour);
  EXPECT_GT(sent, PacingCeilings{}.perHour - 18);
  EXPECT_TRUE(pacing.MayFetch(now + 1h, 18));  // the hour has passed

  // Each step moves an hour on, which frees the hourly allowance, until the daily ceiling refuses.
  // The 30-hour bound ends the loop if it never does.
  for (int hour = 1; hour < 30 && pacing.MayFetch(now + hour * 1h, 18); ++hour) {
    while (pacing.MayFetch(now + hour * 1h, 18)) {
      pacing.Sent(now + hour * 1h, 18);
      sent += 18;
    }
  }
  EXPECT_LE(sent, PacingCeilings{}.perDay);
}

}  // namespace
}  // namespace qc::portal::openmeteo
