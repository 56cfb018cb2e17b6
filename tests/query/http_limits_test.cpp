// The transfer limits against a simulator whose stalls and drips the test sets (in-process, so
// Linux only; the Windows transport meets the same limits in the shared suite's cases).
#include <gtest/gtest.h>

#include <chrono>

#include "query/http_get.h"
#include "support/portal_fixture.h"

namespace qc {
namespace {

using HttpLimitsTest = test::PortalTest;

// A silent server is given up after the inactivity limit; one that keeps sending, however
// slowly, runs on until its deadline.
TEST_F(HttpLimitsTest, InactivityEndsAStalledTransferButNotAMovingOne) {
  using std::chrono::milliseconds;
  HttpLimits limits;
  limits.inactivityTimeoutMilliseconds = 700;
  SetHttpLimits(limits);
  Portal().SetStallDelay(std::chrono::seconds(30));
  Portal().SetDripInterval(milliseconds(150));
  const Text icon = " http://" + Portal().Host() + "/images/yb3/78_78/";

  auto start = std::chrono::steady_clock::now();
  const HttpResponse stalled = HttpFetch(icon + "fault-iconstall.png");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(stalled.timedOut);
  EXPECT_FALSE(stalled.complete);

  start = std::chrono::steady_clock::now();
  const HttpResponse dripping = HttpFetch(icon + "fault-icondrip.png",
                                          HttpCallBounds{std::nullopt, start + milliseconds(2500)});
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, milliseconds(2400));
  EXPECT_LT(took, std::chrono::seconds(4));
  EXPECT_TRUE(dripping.timedOut);
  EXPECT_FALSE(dripping.complete);
  EXPECT_GE(dripping.body.size(), 8u);

  // A deadline already passed asks nothing of the portal.
  Portal().ClearRequests();
  const HttpResponse late = HttpFetch(icon + "qing.png", HttpCallBounds{std::nullopt, start});
  EXPECT_TRUE(late.timedOut);
  EXPECT_TRUE(late.body.empty());
  EXPECT_TRUE(Portal().Requests().empty());
}

}  // namespace
}  // namespace qc
