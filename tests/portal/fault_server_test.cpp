// The simulator over real sockets: what it serves, what it logs, and each fault as named. Requests
// go out on raw sockets so that raw GBK request lines and connection resets can be seen.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "client_scrape.h"
#include "portal/page/city_page.h"
#include "portal/page/condition_icons.h"
#include "portal/page/condition_words.h"
#include "portal/page/not_found_page.h"
#include "portal/simulated/city_table.h"
#include "portal/simulated/fault_bodies.h"
#include "portal/simulated/fault_server.h"

namespace qc::portal::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Runs once at static initialisation. A send to a closed peer then fails with an error instead of
// killing the process.
const bool kIgnoreSigpipe = [] {
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}();

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Status is 0 when no reply arrived or the head does not start with "HTTP/1.".
struct Reply {
  int status = 0;
  std::string head;
  std::string body;
  bool reset = false;  // the last read failed with ECONNRESET
  std::string Header(std::string_view name) const {
    // The leading CRLF keeps the status line from matching, and the match is case-sensitive. A
    // header on the head's last line runs to the end of the head.
    const std::string key = "\r\n" + std::string(name) + ": ";
    std::size_t at = head.find(key);
    if (at == std::string::npos)
      return {};
    at += key.size();
    return head.substr(at, head.find("\r\n", at) - at);
  }
};

int Connect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A ten-second receive time-out makes recv fail rather than hang when a server never closes.
  timeval timeout{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sends the bytes as they are and reads until the server closes.
Reply Exchange(int port, std::string_view request) {
  Reply reply;
  int fd = Connect(port);
  if (fd < 0)
    return reply;
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  // Half-close, as an HTTP/1.0 client may: a request cut short then ends at once instead of
  // waiting for the server's read time-out.
  ::shutdown(fd, SHUT_WR);
  std::string received;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      // Only ECONNRESET counts as a reset; a clean close or a time-out leaves it false.
      reply.reset = n < 0 && errno == ECONNRESET;
      break;
    }
    received.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // With no blank line, everything received counts as head and the body stays empty.
  std::size_t split = received.find("\r\n\r\n");
  reply.head = received.substr(0, split);
  if (split != std::string::npos)
    reply.body = received.substr(split + 4);
  if (reply.head.starts_with("HTTP/1."))
    reply.status = std::atoi(reply.head.c_str() + 9);
  return reply;
}

// A request like the program's: HTTP/1.0, "Accept: */*", the target bytes unescaped.
Reply Get(const FaultServer& server, std::string_view target) {
  return Exchange(server.Port(), "GET " + std::string(target) + " HTTP/1.0\r\nAccept: */*\r\n\r\n");
}

std::string CityTarget(std::string_view gbkName) {
  return "/search.php?f=1&c=1&city=" + std::string(gbkName) + "&dpc=1";
}

std::string IconTarget(std::string_view name) {
  return "/images/yb3/78_78/" + std::string(name) + ".png";
}

TEST(FaultServer, ServesEveryCityOfTheTable) {
  FaultServer server;
  for (const CityRecord& city : Cities()) {
    SCOPED_TRACE(city.name);
    const Reply reply = Get(server, CityTarget(Gbk(city.name)));
    EXPECT_EQ(reply.status, 200);
    // Compared inside EXPECT_TRUE so that a mismatch does not print whole pages.
    EXPECT_TRUE(reply.body == *TableCityPage(Gbk(city.name)));
  }
  // Percent-encoded names are the same city: clients that escape GBK bytes get the page too.
  EXPECT_TRUE(Get(server, CityTarget("%D4%C0%D1%F4")).body == *TableCityPage(Gbk("岳阳")));
  // The log holds the decoded GBK name, not the escaped target.
  EXPECT_EQ(server.CityRequests().back(), Gbk("岳阳"));
}

TEST(FaultServer, LogsTheRequestHeadAsItArrived) {
  std::mutex mutex;
  std::vector<LoggedRequest> observed;
  // The callback runs on a server thread, so the vector is guarded and read back only under the
  // same lock.
  FaultServer server(0, [&](const LoggedRequest& request) {
    std::lock_guard lock(mutex);
    observed.push_back(request);
  });
  const std::string line = "GET /search.php?f=1&c=1&city=\xD4\xC0\xD1\xF4&dpc=1 HTTP/1.0";
  const Reply reply =
      Exchange(server.Port(), line +
                                  "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT "
                                  "5.0)\r\nHost: " +
                                  server.Host() + "\r\nAccept: */*\r\n\r\n");
  EXPECT_EQ(reply.status, 200);

  const std::vector<LoggedRequest> log = server.Requests();
  ASSERT_EQ(log.size(), 1u);
  // The line is kept byte for byte, including the raw non-ASCII target.
  EXPECT_EQ(log[0].line, line);
  EXPECT_EQ(log[0].method, "GET");
  EXPECT_EQ(log[0].target, "/search.php?f=1&c=1&city=\xD4\xC0\xD1\xF4&dpc=1");
  EXPECT_EQ(log[0].version, "HTTP/1.0");
  // Headers are logged in arrival order with their original case.
  EXPECT_EQ(log[0].headers,
            (std::vector<std::pair<std::string, std::string>>{
                {"User-Agent", "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"},
                {"Host", server.Host()},
                {"Accept", "*/*"}}));
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(observed.size(), 1u);
    EXPECT_EQ(observed[0].line, line);
  }
  EXPECT_EQ(server.CityRequests(), std::vector<std::string>{Gbk("岳阳")});

  Get(server, IconTarget("duoyun"));
  Get(server, IconTarget("xiaoxue_1"));
  // Icon requests are logged by file name without path or extension.
  EXPECT_EQ(server.IconRequests(), (std::vector<std::string>{"duoyun", "xiaoxue_1"}));
  server.ClearRequests();
  EXPECT_TRUE(server.Requests().empty());
}

TEST(FaultServer, ServesEveryIconOfTheVocabulary) {
  if (ConditionIcon("qing.png").empty())
    GTEST_SKIP() << "assets/conditions holds no pictures yet";
  FaultServer server;
  for (const std::string& name : ServedIconNames()) {
    // Every served name must exist both bare and with the "_1" suffix.
    for (const std::string& file : {name, name + "_1"}) {
      SCOPED_TRACE(file);
      const Reply reply = Get(server, IconTarget(file));
      EXPECT_EQ(reply.status, 200);
      EXPECT_GT(reply.body.size(), 1000u);
      EXPECT_TRUE(reply.body.starts_with(kPngSignature));
    }
  }
}

TEST(FaultServer, AnswersEverythingElseWithTheShortNotFoundPage) {
  FaultServer server;
  // zhenxue is among the names answered 404, so the client must not ask for it.
  for (const std::string& target :
       {IconTarget("zhenxue"), IconTarget("zhenxue_1"), IconTarget("nosuchthing"),
        IconTarget(Gbk("多云")), CityTarget(Gbk("火星")), CityTarget(""),
        std::string("/search.php"), std::string("/images/yb3/180_180/qing.png"),
        std::string("/favicon.ico"), std::string("/")}) {
    SCOPED_TRACE(Utf8(target));
    const Reply reply = Get(server, target);
    EXPECT_EQ(reply.status, 404);
    EXPECT_TRUE(reply.body == NotFoundBody());
    EXPECT_LT(reply.body.size(), 1000u);
  }
}

TEST(FaultServer, SetBodiesTakePrecedence) {
  FaultServer server;
  // The explicit length keeps the embedded NUL in the body.
  const std::string page("short\0page", 10);
  server.SetCityPage(Gbk("岳阳"), page);
  // A set body overrides even a fault name, and can add a city the table lacks.
  server.SetCityPage("fault-empty", "not empty");
  server.SetCityPage(Gbk("新城"), "new");
  server.SetIcon("qing", "tiny");
  server.SetIcon("zhenxue", std::string(1200, 'z'));
  EXPECT_TRUE(Get(server, CityTarget(Gbk("岳阳"))).body == page);
  EXPECT_EQ(Get(server, CityTarget("fault-empty")).body, "not empty");
  EXPECT_EQ(Get(server, CityTarget(Gbk("新城"))).body, "new");
  EXPECT_EQ(Get(server, IconTarget("qing")).body, "tiny");
  EXPECT_EQ(Get(server, IconTarget("zhenxue")).body.size(), 1200u);
  // Cities without a set body still get their table page.
  EXPECT_TRUE(Get(server, CityTarget(Gbk("北京"))).body == *TableCityPage(Gbk("北京")));
}

TEST(FaultServer, ImmediateCityFaults) {
  FaultServer server;
  const std::string beijing = *TableCityPage(Gbk("北京"));
  struct Case {
    std::string name;
    std::function<void(const Reply&)> check;
  };
  auto validPageOf = [](std::string_view name, std::size_t size) {
    return [name = std::string(name), size](const Reply& reply) {
      EXPECT_EQ(reply.status, 200);
      EXPECT_EQ(reply.body.size(), size);
      // Looked at as if it were long enough, the page is complete and carries the fault name.
      const ScrapedPage page = Scrape(reply.body + std::string(30001, ' '));
      EXPECT_EQ(RecordedName(page.title), name);
      EXPECT_EQ(page.nearby.size(), 5u);
      EXPECT_EQ(page.days.size(), 4u);
    };
  };
  const Case cases[] = {
      {"fault-short",
       [](const Reply& reply) {
         EXPECT_EQ(reply.status, 200);
         EXPECT_EQ(reply.body.size(), kShortPageBytes);
         EXPECT_TRUE(reply.body.starts_with("<html>"));
       }},
      {"fault-30000", validPageOf("fault-30000", 30000)},
      {"fault-30001", validPageOf("fault-30001", 30001)},
      {"fault-empty",
       [](const Reply& reply) {
         EXPECT_EQ(reply.status, 200);
         EXPECT_TRUE(reply.body.empty());
       }},
      {"fault-zero",
       [](const Reply& reply) {
         EXPECT_GT(reply.body.size(), 30000u);
         // find is 0-based, so the NUL sits at 1-based position kZeroBytePosition. Cutting there
         // leaves too little for Scrape to accept.
         EXPECT_EQ(reply.body.find('\0'), kZeroBytePosition - 1);
         EXPECT_FALSE(Scrape(reply.body).accepted);
       }},
      {"fault-redirect",
       [&](const Reply& reply) {
         EXPECT_EQ(reply.status, 302);
         const std::string location = reply.Header("Location");
         // Following the Location gives exactly the Beijing page from the table.
         EXPECT_EQ(location, "/search.php?f=1&c=1&city=%B1%B1%BE%A9&dpc=1");
         EXPECT_TRUE(Get(server, location).body == beijing);
       }},
      {"fault-notitle",
       [](const Reply& reply) {
         const ScrapedPage page = Scrape(reply.body);
         EXPECT_TRUE(page.accepted);
         EXPECT_EQ(page.title, "");
         EXPECT_EQ(page.days.size(), 4u);
       }},
      {"fault-noparen",
       [](const Reply& reply) {
         const ScrapedPage page = Scrape(reply.body);
         EXPECT_EQ(page.title, "\"fault-noparen\"");
         EXPECT_EQ(RecordedName(page.title), "");
       }},
      {"fault-garbage",
       [&](const Reply& reply) {
         EXPECT_EQ(reply.body.size(), kGarbageBytes);
         EXPECT_EQ(reply.body.find('\0'), std::string::npos);
         // A second request yields the same bytes, so the garbage is the same every time.
         EXPECT_EQ(reply.body, Get(server, CityTarget("fault-garbage")).body);
       }},
      {"fault-backtrack",
       [](const Reply& reply) {
         EXPECT_GT(reply.body.size(), 4000000u);
         EXPECT_EQ(Utf8(RecordedName(Scrape(reply.body.substr(0, 40000)).title)),
                   "fault-backtrack");
         // Every marker is there, in order, but none of the closings the lazy groups look for.
         int at = 1;
         for (std::string_view marker :
              {"载入中", "周边城市", "右侧主内容", "今天白天", "日出日落时间",
               "<!-- 生活指数 begin -->", "未来", "订阅天气短信", "机场天气滚动"}) {
           // Each search starts where the previous marker was found, so the markers must appear in
           // this order.
           at = FindText(reply.body, Gbk(marker), at);
           EXPECT_GT(at, 0) << Utf8(Gbk(marker));
         }
         // The closings are absent only after byte 19000, past the title window, so the title
         // still scrapes from the first 40000 bytes.
         for (std::string_view closing : {"&dpc=1", "</td>", "</h4>", "png"})
           EXPECT_EQ(reply.body.find(closing, 19000), std::string::npos) << closing;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(Get(server, CityTarget(c.name)));
  }
}

TEST(FaultServer, SlowFaultAnswersAfterItsDelay) {
  FaultServer server;
  server.SetSlowDelay(milliseconds(300));
  const auto start = Clock::now();
  const Reply reply = Get(server, CityTarget("fault-slow"));
  EXPECT_GE(Clock::now() - start, milliseconds(300));
  // The delayed answer is still a complete page carrying the fault name.
  EXPECT_EQ(RecordedName(Scrape(reply.body).title), "fault-slow");
}

TEST(FaultServer, StallAndResetFaultsSendOnlyTheStartOfThePage) {
  FaultServer server;
  server.SetStallDelay(milliseconds(400));

  auto start = Clock::now();
  const Reply stalled = Get(server, CityTarget("fault-stall"));
  EXPECT_GE(Clock::now() - start, milliseconds(400));
  // Content-Length promises the whole body, but only kPartialBodyBytes arrive before the
  // connection ends.
  EXPECT_EQ(stalled.Header("Content-Length"),
            std::to_string(CityFaultBody(CityFault::Stall).size()));
  EXPECT_EQ(stalled.body.size(), kPartialBodyBytes);
  // The stall ends in a clean close; the reset fault below ends in ECONNRESET.
  EXPECT_FALSE(stalled.reset);

  const Reply reset = Get(server, CityTarget("fault-reset"));
  EXPECT_EQ(reset.Header("Content-Length"), std::to_string(CityFaultBody(CityFault::Reset).size()));
  EXPECT_EQ(reset.body.size(), kPartialBodyBytes);
  EXPECT_TRUE(reset.reset);
  EXPECT_TRUE(reset.body == CityFaultBody(CityFault::Reset).substr(0, kPartialBodyBytes));
}

TEST(FaultServer, HugeFaultStreamsItsWholeBody) {
  FaultServer server;
  const Reply reply = Get(server, CityTarget("fault-huge"));
  // Content-Length matches and every byte arrives, unlike the partial faults.
  EXPECT_EQ(reply.Header("Content-Length"), std::to_string(kHugeBodyBytes));
  ASSERT_EQ(reply.body.size(), kHugeBodyBytes);
  EXPECT_EQ(RecordedName(Scrape(reply.body).title), "fault-huge");
}

TEST(FaultServer, IconFaults) {
  FaultServer server;
  struct Case {
    const char* name;
    std::size_t size;
    bool png;
  };
  for (const Case& c : {Case{"fault-1000", 1000, true}, Case{"fault-1001", 1001, true},
                        Case{"fault-1000_1", 1000, true}, Case{"fault-errorpage", 2000, false},
                        Case{"fault-errorpage_1", 2000, false}}) {
    SCOPED_TRACE(c.name);
    const Reply reply = Get(server, IconTarget(c.name));
    EXPECT_EQ(reply.status, 200);
    // fault-1000 and fault-1001 differ only in size, and the "_1" form is faulted too. The error
    // page is HTML served with status 200.
    EXPECT_EQ(reply.body.size(), c.size);
    EXPECT_EQ(reply.body.starts_with(kPngSignature), c.png);
    EXPECT_EQ(reply.body.starts_with("<html>"), !c.png);
  }
}

// The picture faults a client has to refuse: whole replies holding a broken or oversized PNG.
TEST(FaultServer, PictureFaultsAreCompleteReplies) {
  FaultServer server;
  const auto icon = ConditionIcon("qing.png");
  const std::string whole(icon.begin(), icon.end());

  const Reply cut = Get(server, IconTarget("fault-cutpng"));
  EXPECT_EQ(cut.Header("Content-Length"), std::to_string(kCutPngBytes));
  // The cut picture is a whole reply whose Content-Length matches, yet it holds only the start of
  // the real icon.
  EXPECT_EQ(cut.body, whole.substr(0, kCutPngBytes));

  const Reply huge = Get(server, IconTarget("fault-hugepng_1"));
  ASSERT_TRUE(huge.body.starts_with(kPngSignature));
  EXPECT_LT(huge.body.size(), 64u * 1024u);
  // IHDR: width and height, big-endian, right after the signature and the chunk's head.
  auto word = [&](std::size_t at) {
    // Reads four bytes as one big-endian number.
    return (std::uint8_t(huge.body[at]) << 24) | (std::uint8_t(huge.body[at + 1]) << 16) |
           (std::uint8_t(huge.body[at + 2]) << 8) | std::uint8_t(huge.body[at + 3]);
  };
  // The eight-byte signature and the chunk's four-byte length come first, so the type is at 12 and
  // the width and height at 16 and 20.
  EXPECT_EQ(huge.body.substr(12, 4), "IHDR");
  EXPECT_EQ(word(16), kHugePngSide);
  EXPECT_EQ(word(20), kHugePngSide);
  // The last chunk's type sits eight bytes from the end, before its four-byte CRC.
  EXPECT_EQ(huge.body.substr(huge.body.size() - 8, 4), "IEND");
}

// The transfer faults: a whole icon promised, and less of it sent, or sent too slowly.
TEST(FaultServer, IconTransferFaults) {
  FaultServer server;
  server.SetStallDelay(milliseconds(300));
  // A zero interval lets the dripped icon arrive whole without slowing the run.
  server.SetDripInterval(milliseconds(0));
  const auto icon = ConditionIcon("qing.png");
  const std::string whole(icon.begin(), icon.end());

  for (const char* name : {"fault-iconcut", "fault-iconreset"}) {
    SCOPED_TRACE(name);
    const Reply reply = Get(server, IconTarget(name));
    // The header announces the full icon, so a client can tell the body is short.
    EXPECT_EQ(reply.Header("Content-Length"), std::to_string(whole.size()));
    EXPECT_EQ(reply.body, whole.substr(0, kPartialIconBytes));
    EXPECT_EQ(reply.reset, std::string_view(name) == "fault-iconreset");
  }

  const Reply dripped = Get(server, IconTarget("fault-icondrip"));
  EXPECT_EQ(dripped.body, whole);

  const auto start = Clock::now();
  const Reply stalled = Get(server, IconTarget("fault-iconstall"));
  EXPECT_GE(Clock::now() - start, milliseconds(300));
  // After the stall the icon is answered with 503 and no body.
  EXPECT_EQ(stalled.status, 503);
  EXPECT_TRUE(stalled.body.empty());
}

TEST(FaultServer, TheEndlessIconNeverEndsAndOneFaultCanTakeEveryIcon) {
  FaultServer server;
  // Set, the fault applies to every icon name, shown here with an ordinary one.
  server.SetIconFault(IconFault::EndlessPng);
  int fd = Connect(server.Port());
  ASSERT_GE(fd, 0);
  const std::string request = "GET " + IconTarget("qing") + " HTTP/1.0\r\n\r\n";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string received;
  char buffer[65536];
  while (true) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0)
      break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // Far more than any client takes, and then the end of the connection.
  const std::size_t split = received.find("\r\n\r\n");
  ASSERT_NE(split, std::string::npos);
  // The body sent stops at kEndlessSentBytes, though Content-Length promises kEndlessBodyBytes.
  EXPECT_EQ(received.size() - split - 4, kEndlessSentBytes);
  EXPECT_NE(received.find("Content-Length: " + std::to_string(kEndlessBodyBytes)),
            std::string::npos);
  EXPECT_EQ(received.substr(split + 4, kPngSignature.size()), kPngSignature);

  // Clearing the fault restores the real icons.
  server.SetIconFault(std::nullopt);
  const auto icon = ConditionIcon("qing.png");
  EXPECT_EQ(Get(server, IconTarget("qing")).body, std::string(icon.begin(), icon.end()));
}

TEST(FaultServer, StopsQuicklyWhileAnAnswerStalls) {
  auto server = std::make_unique<FaultServer>();
  const int port = server->Port();
  std::atomic<bool> clientDone = false;
  std::thread client([&] {
    Exchange(port, "GET " + CityTarget("fault-stall") + " HTTP/1.0\r\n\r\n");
    clientDone = true;
  });
  // Wait until the stall has begun: the request is logged before its answer starts.
  for (int i = 0; i < 200 && server->Requests().empty(); ++i)
    std::this_thread::sleep_for(milliseconds(5));
  // Gives the answer time to enter its stall before the server is destroyed.
  std::this_thread::sleep_for(milliseconds(50));
  const auto start = Clock::now();
  server.reset();
  // Destroying the server must not wait out the stall.
  EXPECT_LT(Clock::now() - start, milliseconds(1000));
  // The client ends because the server closed the connection, not by its own time-out.
  client.join();
  EXPECT_TRUE(clientDone);
}

TEST(FaultServer, SurvivesOddRequests) {
  FaultServer server;
  // Includes binary heads, a bare method, LF-only endings, an unknown method, an overlong target,
  // bad escapes and a head that ends without CRLF.
  const std::string cases[] = {
      std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11),
      "GET\r\n\r\n",
      "GET / HTTP/1.0\n\n",
      "GET /search.php?city=a?b HTTP/1.0\r\n\r\n",
      "BREW /pot HTTP/1.1\r\n\r\n",
      "POST /search.php HTTP/1.0\r\nContent-Length: 5\r\n\r\nhello",
      "GET /" + std::string(20000, 'a') + " HTTP/1.0\r\n\r\n",
      "GET /search.php?f=1&c=1&city=%ZZ%&dpc=1 HTTP/1.0\r\n\r\n",
      "GET /search.php?f=1&c=1&city=",
      std::string("\0\0\0\0", 4),
  };
  for (const std::string& request : cases) {
    SCOPED_TRACE(Utf8(request.substr(0, 40)));
    Exchange(server.Port(), request);
    // After each odd request, an ordinary one must still be answered in full.
    EXPECT_EQ(Get(server, CityTarget("fault-short")).body.size(), kShortPageBytes);
  }
  // Even heads the library rejects are in the log.
  std::set<std::string> lines;
  for (const LoggedRequest& request : server.Requests())
    lines.insert(request.line);
  // A bare method, an unknown method and a head cut short are each logged as their line.
  EXPECT_TRUE(lines.count("GET"));
  EXPECT_TRUE(lines.count("BREW /pot HTTP/1.1"));
  EXPECT_TRUE(lines.count("GET /search.php?f=1&c=1&city="));
}

TEST(FaultServer, ServesAStandardKeepAliveClient) {
  FaultServer server;
  httplib::Client client("127.0.0.1", server.Port());
  // One connection carries both requests, so the server must read a second request on the same
  // socket.
  client.set_keep_alive(true);
  for (const char* city : {"长沙", "拉萨"}) {
    httplib::Result result = client.Get(CityTarget(Gbk(city)).c_str());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_TRUE(result->body == *TableCityPage(Gbk(city)));
  }
  EXPECT_EQ(server.Requests().size(), 2u);
  // The library client speaks HTTP/1.1, unlike the program's HTTP/1.0 requests.
  EXPECT_EQ(server.Requests()[1].version, "HTTP/1.1");
}

}  // namespace
}  // namespace qc::portal::test
