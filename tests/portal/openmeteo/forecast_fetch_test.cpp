// One request of the forecast service through the platform's client (libcurl on Linux, WinHTTP
// under Wine) against the stand-in: what the source is told for each way the service answers, and
// that no answer, or its absence, takes longer than the limits allow.
#include "portal/openmeteo/forecast_fetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "portal/openmeteo/forecast_request.h"
#include "portal/server/portal_server.h"
#include "support/forecast_service.h"

namespace qc::portal::openmeteo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The limits for every fetch here: 2 s in all, 1 s to connect, the store's answer cap as the body
// cap, and a user agent that the last test looks for at the server.
FetchLimits Limits() {
  return {.total = 2000ms,
          .connect = 1000ms,
          .maxBytes = store::kMaxAnswerBytes,
          .userAgent = "qingchuang-portal/1.0 (test)"};
}

class ForecastFetch : public test::ForecastServiceTest {
 protected:
  std::string Url() const {
    const store::Coordinates yueyang[] = {{29.37, 113.13}};
    return ForecastUrl(BaseUrl(), yueyang, store::Detail::Full);
  }
};

TEST_F(ForecastFetch, TellsEachKindOfAnswerApartWithinTheTotalLimit) {
  struct Row {
    const char* rule;
    test::StandInMode mode;
    bool completed;
    long status;
    std::optional<std::chrono::seconds> retryAfter;
  };
  // A 500 or a 429 still counts as a completed answer with its status. An oversized, cut or silent
  // body gives completed false, with nothing else to check.
  const Row rows[] = {
      {"a forecast arrives whole", test::StandInMode::Normal, true, 200, {}},
      {"a server error is an answer", test::StandInMode::ServerError, true, 500, {}},
      {"too many requests says when to come back", test::StandInMode::TooMany, true, 429, 120s},
      {"a body over the cap is no answer", test::StandInMode::Huge, false, 0, {}},
      {"a body cut short is no answer", test::StandInMode::Cut, false, 0, {}},
      {"a silent service is given up at the total limit", test::StandInMode::Stall, false, 0, {}},
  };
  for (const Row& row : rows) {
    SetMode(row.mode);
    const Clock::time_point start = Clock::now();
    const FetchResult result = FetchUrl(Url(), Limits());
    // 1.5 s of headroom over the total limit allows for slow machines; a stalled service must
    // still end near 2 s rather than hang.
    EXPECT_LT(Clock::now() - start, Limits().total + 1500ms) << row.rule;
    EXPECT_EQ(result.completed, row.completed) << row.rule;
    // Status, Retry-After and body are only meaningful when an answer completed.
    if (!row.completed)
      continue;
    EXPECT_EQ(result.status, row.status) << row.rule;
    EXPECT_EQ(result.retryAfter, row.retryAfter) << row.rule;
    if (row.status == 200) {
      EXPECT_NE(result.body.find("\"daily\""), std::string::npos) << row.rule;
    }
  }
}

TEST_F(ForecastFetch, GoesNowhereButToAWebAddressThatAnswers) {
  // A closed port, a scheme other than HTTP and text that is no address must all fail, and each
  // fails before the total limit runs out.
  const char* addresses[] = {
      "http://127.0.0.1:1/v1/forecast",  // nothing listens there
      "file:///etc/hosts",
      "not an address",
  };
  for (const char* address : addresses) {
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(FetchUrl(address, Limits()).completed) << address;
    EXPECT_LT(Clock::now() - start, Limits().total) << address;
  }
}

TEST(ForecastFetchRequest, NamesItselfWithItsUserAgent) {
  std::mutex mutex;
  std::vector<LoggedRequest> requests;
  // The observer records every request the server receives. The mutex guards the vector because
  // the observer may run on a thread of the server's own.
  PortalServer server(PortalOptions{.observer = [&](const LoggedRequest& request) {
    std::lock_guard lock(mutex);
    requests.push_back(request);
  }});
  const FetchResult result =
      FetchUrl("http://" + server.Host() + "/v1/forecast?latitude=1", Limits());
  ASSERT_TRUE(result.completed);
  // The portal server answers this path with 404. The test only needs some answer, so that the
  // logged request can be inspected.
  EXPECT_EQ(result.status, 404);
  std::lock_guard lock(mutex);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  std::string userAgent;
  // The header is searched by name, so its position among the other headers does not matter.
  for (const auto& [name, value] : requests[0].headers) {
    if (name == "User-Agent")
      userAgent = value;
  }
  EXPECT_EQ(userAgent, Limits().userAgent);
}

}  // namespace
}  // namespace qc::portal::openmeteo
