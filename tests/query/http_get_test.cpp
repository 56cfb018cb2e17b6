#include "query/http_get.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "support/gbk_literal.h"
#include "support/http_portal.h"

namespace qc {
namespace {

using test::Gbk;

// The same cases run on Linux (libcurl) and under Wine (WinINet).
class HttpGetTest : public test::HttpPortalTest {
 protected:
  Bytes Get(const std::string& target) { return HttpGet(" http://" + Host() + target); }
  HttpResponse Fetch(const std::string& target) { return HttpFetch(" http://" + Host() + target); }
};

TEST_F(HttpGetTest, SendsTheRequestAsTheProgramAlwaysHas) {
  const Bytes page = Get("/search.php?f=1&c=1&city=" + Gbk("岳阳") + "&dpc=1#frag");
  EXPECT_GT(page.size(), 30000u);
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].line, "GET /search.php?f=1&c=1&city=" + Gbk("岳阳") + "&dpc=1 HTTP/1.0");
  EXPECT_EQ(requests[0].Header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
  EXPECT_EQ(requests[0].Header("Accept"), "*/*");
  EXPECT_EQ(requests[0].Header("Host"), Host());
  // Nothing else: no cache, cookie or connection headers of a client library.
  EXPECT_EQ(requests[0].headers.size(), 3u);
}

TEST_F(HttpGetTest, EscapesOnlyWhatARequestLineCannotCarry) {
  EXPECT_EQ(RequestUrl("  http://h/a b\x01\x7F" + Gbk("晴") + "&x=1#rest"),
            "http://h/a%20b%01%7F" + Gbk("晴") + "&x=1");
  Get("/search.php?f=1&c=1&city=" + Gbk("北 京") + "&dpc=1");
  EXPECT_EQ(Requests().at(0).target,
            "/search.php?f=1&c=1&city=" + Gbk("北") + "%20" + Gbk("京") + "&dpc=1");
}

TEST_F(HttpGetTest, FollowsRedirectsUpToTheLimit) {
  const HttpResponse page = Fetch("/search.php?f=1&c=1&city=fault-redirect&dpc=1");
  EXPECT_NE(BytesToText(page.body).find(Gbk("北京")), Text::npos);
  EXPECT_TRUE(page.complete);
  EXPECT_EQ(Requests().size(), 2u);

  HttpLimits limits;
  limits.maxRedirects = 0;
  SetHttpLimits(limits);
  const HttpResponse stopped = Fetch("/search.php?f=1&c=1&city=fault-redirect&dpc=1");
  EXPECT_FALSE(stopped.complete);
  EXPECT_EQ(BytesToText(stopped.body).find(Gbk("北京")), Text::npos);
  // The redirect was not followed: no fourth request. Wine's client now and then loses the third
  // on a kept connection the server has just closed, which ends the transfer all the same.
  EXPECT_LE(Requests().size(), 3u);
}

TEST_F(HttpGetTest, FailuresGiveWhatArrived) {
  EXPECT_TRUE(HttpGet(" http://127.0.0.1:1/search.php").empty());
  EXPECT_TRUE(HttpGet("").empty());
  EXPECT_TRUE(HttpGet("not a url").empty());
  EXPECT_TRUE(Get("/search.php?f=1&c=1&city=fault-empty&dpc=1").empty());
  const HttpResponse cut = Fetch("/search.php?f=1&c=1&city=fault-reset&dpc=1");
  EXPECT_GT(cut.body.size(), 0u);
  EXPECT_FALSE(cut.complete);
  // The status is not examined: a 404 page is a body like any other.
  EXPECT_FALSE(Get("/nothing-here").empty());
}

TEST_F(HttpGetTest, StopsAtTheBodyCap) {
  const HttpResponse huge = Fetch("/search.php?f=1&c=1&city=fault-huge&dpc=1");
  EXPECT_EQ(huge.body.size(), CurrentHttpLimits().maxBodyBytes);
  EXPECT_FALSE(huge.complete);
}

TEST_F(HttpGetTest, TellsAWholeTransferFromACutOne) {
  struct Row {
    const char* icon;
    bool complete;
    bool bytesBeforeTheEnd;  // what arrived before the end is kept
  };
  // A cut picture sent whole is a complete transfer; judging the picture is the cache's job.
  // What arrived before a connection ends early, closed or reset, may be lost with it (Wine's
  // WinINet drops it, the close at times only); the transfer is incomplete either way, which is
  // what keeps it out of the cache. A page's bytes before a reset are kept:
  // FailuresGiveWhatArrived.
  const Row rows[] = {{"qing", true, true},
                      {"fault-cutpng", true, true},
                      {"fault-iconcut", false, false},
                      {"fault-iconreset", false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.icon);
    const HttpResponse response =
        HttpFetch(" http://" + Host() + "/images/yb3/78_78/" + row.icon + ".png");
    EXPECT_EQ(response.complete, row.complete);
    EXPECT_FALSE(response.timedOut);
    if (row.bytesBeforeTheEnd) {
      EXPECT_GT(response.body.size(), 1000u);
    }
  }
}

TEST_F(HttpGetTest, ACallMayAskForASmallerBodyCap) {
  const HttpResponse response =
      HttpFetch(" http://" + Host() + "/images/yb3/78_78/fault-endlesspng.png",
                HttpCallBounds{65536, std::nullopt});
  EXPECT_EQ(response.body.size(), 65536u);
  EXPECT_FALSE(response.complete);
  EXPECT_FALSE(response.timedOut);
}

// A server that stops sending is cut off by whichever limit comes first: the whole transfer's,
// the wait for the next byte, or the caller's deadline. What arrived stays, marked timed out.
TEST_F(HttpGetTest, AStalledServerIsCutOffByTheFirstTimeLimit) {
  using std::chrono::milliseconds;
  struct Row {
    const char* limit;
    long totalSeconds;
    long inactivityMilliseconds;
    std::optional<milliseconds> deadline;
  };
  const Row rows[] = {
      {"the transfer time-out", 1, 0, std::nullopt},
      {"the inactivity limit", 60, 700, std::nullopt},
      {"the caller's deadline", 60, 0, milliseconds(800)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.limit);
    HttpLimits limits;
    limits.transferTimeoutSeconds = row.totalSeconds;
    limits.inactivityTimeoutMilliseconds = row.inactivityMilliseconds;
    SetHttpLimits(limits);
    const auto start = std::chrono::steady_clock::now();
    HttpCallBounds bounds;
    if (row.deadline)
      bounds.deadline = start + *row.deadline;
    const HttpResponse partial =
        HttpFetch(" http://" + Host() + "/search.php?f=1&c=1&city=fault-stall&dpc=1", bounds);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_GT(partial.body.size(), 0u);
    EXPECT_FALSE(partial.complete);
    EXPECT_TRUE(partial.timedOut);
  }
}

// A cancel ends a transfer under way, one that would have gone on for minutes, and a call made
// once it is set asks the server for nothing.
TEST_F(HttpGetTest, ACancelEndsTheTransferAndPreventsTheNext) {
  std::atomic<bool> cancel = false;
  const auto start = std::chrono::steady_clock::now();
  std::thread canceller([&cancel] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel = true;
  });
  HttpCallBounds bounds;
  bounds.cancel = &cancel;
  // One byte a second: never idle long enough for the inactivity limit.
  const HttpResponse cut =
      HttpFetch(" http://" + Host() + "/images/yb3/78_78/fault-icondrip.png", bounds);
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  EXPECT_FALSE(cut.complete);
  EXPECT_FALSE(cut.timedOut);
  EXPECT_EQ(Requests().size(), 1u);

  const HttpResponse none = HttpFetch(" http://" + Host() + "/images/yb3/78_78/qing.png", bounds);
  EXPECT_TRUE(none.body.empty());
  EXPECT_EQ(Requests().size(), 1u);
}

}  // namespace
}  // namespace qc
