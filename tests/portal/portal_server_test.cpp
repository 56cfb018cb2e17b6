// The product server over real sockets, on Linux and under Wine: what it serves, what it refuses
// without asking its pages, and the bounds that keep hostile or slow clients from holding it or
// growing its memory. The client side is Asio too, so the same file runs on both platforms.
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "portal/page/condition_icons.h"
#include "portal/page/gbk.h"
#include "portal/page/not_found_page.h"
#include "portal/server/portal_server.h"
#include "portal/simulated/city_table.h"
#include "portal/simulated/table_pages.h"
#include "support/resident_memory.h"

namespace qc::portal {
namespace {

namespace net = boost::asio;
using net::ip::tcp;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Reply {
  int status = 0;
  std::string head;
  std::string body;
  std::string Header(const std::string& name) const {
    const std::string key = "\r\n" + name + ": ";
    std::size_t at = head.find(key);
    if (at == std::string::npos)
      return "<missing>";
    at += key.size();
    return head.substr(at, head.find("\r\n", at) - at);
  }
};

// A client connection: bytes out as given, answers read by their Content-Length.
class Client {
 public:
  explicit Client(int port) : socket_(io_) {
    socket_.connect(
        tcp::endpoint(net::ip::address_v4::loopback(), static_cast<unsigned short>(port)));
  }

  void Send(const std::string& bytes) { net::write(socket_, net::buffer(bytes)); }

  // One answer; status 0 when the server closed first. A HEAD answer has no body to read.
  Reply Read(bool headOnly = false) {
    Reply reply;
    boost::system::error_code error;
    const std::size_t end =
        net::read_until(socket_, net::dynamic_buffer(pending_), "\r\n\r\n", error);
    if (error)
      return reply;
    reply.head = pending_.substr(0, end - 2);
    pending_.erase(0, end);
    reply.status = std::stoi(reply.head.substr(9, 3));
    const std::size_t length = headOnly ? 0 : std::stoul(reply.Header("Content-Length"));
    if (pending_.size() < length)
      net::read(socket_, net::dynamic_buffer(pending_),
                net::transfer_exactly(length - pending_.size()), error);
    reply.body = pending_.substr(0, length);
    pending_.erase(0, std::min(length, pending_.size()));
    return reply;
  }

  // Whether the server ends the connection (rather than answer) within the time.
  bool ClosedWithin(std::chrono::milliseconds time) {
    bool closed = false;
    std::array<char, 256> buffer;
    socket_.async_read_some(net::buffer(buffer), [&](boost::system::error_code error, std::size_t) {
      closed = error == net::error::eof || error == net::error::connection_reset;
    });
    io_.restart();
    io_.run_for(time);
    if (!io_.stopped()) {
      socket_.cancel();
      io_.restart();
      io_.run();
    }
    return closed;
  }

 private:
  net::io_context io_;
  tcp::socket socket_;
  std::string pending_;
};

Reply Exchange(int port, const std::string& request, bool headOnly = false) {
  Client client(port);
  client.Send(request);
  return client.Read(headOnly);
}

std::string Get(const std::string& target, const std::string& headers = "") {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: test\r\n" + headers +
         "Connection: close\r\n\r\n";
}

std::string IconBytes(const char* file) {
  const auto icon = ConditionIcon(file);
  return std::string(reinterpret_cast<const char*>(icon.data()), icon.size());
}

PortalOptions TableOptions() {
  return PortalOptions{.pages = TablePages()};
}

TEST(PortalServer, ServesCityPagesIconsAndTheNotFoundPage) {
  PortalServer server(TableOptions());
  const std::string yueyang = ToGbk("岳阳");
  const std::string page = *TableCityPage(yueyang);
  const std::string html = "text/html; charset=gb2312";
  struct Row {
    const char* rule;
    std::string request;
    int status;
    std::string body;
    std::string type;
  };
  const Row rows[] = {
      {"a city of the table, its GBK name raw",
       Get("/search.php?f=1&c=1&city=" + yueyang + "&dpc=1"), 200, page, html},
      {"the same name percent-encoded", Get("/search.php?city=%D4%C0%D1%F4"), 200, page, html},
      {"the program's own request",
       "GET /search.php?f=1&c=1&city=" + yueyang + "&dpc=1 HTTP/1.0\r\nAccept: */*\r\n\r\n", 200,
       page, html},
      {"a city the table does not have", Get("/search.php?city=nowhere"), 404, NotFoundBody(),
       html},
      {"a condition icon", Get("/images/yb3/78_78/duoyun.png"), 200, IconBytes("duoyun.png"),
       "image/png"},
      {"the night icon", Get("/images/yb3/78_78/duoyun_1.png"), 200, IconBytes("duoyun_1.png"),
       "image/png"},
      {"zhenxue, which the portal never had", Get("/images/yb3/78_78/zhenxue.png"), 404,
       NotFoundBody(), html},
      {"a fault name is only a name here", Get("/images/yb3/78_78/fault-iconstall.png"), 404,
       NotFoundBody(), html},
      {"a fault city too", Get("/search.php?city=fault-slow"), 404, NotFoundBody(), html},
      {"any other path", Get("/index.html"), 404, NotFoundBody(), html},
      {"a head ended by bare line feeds", "GET /images/yb3/78_78/duoyun.png HTTP/1.0\n\n", 200,
       IconBytes("duoyun.png"), "image/png"},
      {"POST", "POST /search.php?city=x HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405,
       "Method Not Allowed", "text/plain"},
      {"no HTTP version", "GET /search.php\r\n\r\n", 400, "Bad Request", "text/plain"},
      {"a head too long", Get("/search.php?city=" + std::string(64 * 1024, 'a')), 431,
       "Request Header Fields Too Large", "text/plain"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    const Reply reply = Exchange(server.Port(), row.request);
    EXPECT_EQ(reply.status, row.status);
    EXPECT_TRUE(reply.body == row.body);
    EXPECT_EQ(reply.Header("Content-Type"), row.type);
  }
  // HEAD: the GET's status and headers, no body.
  const Reply head =
      Exchange(server.Port(), "HEAD /images/yb3/78_78/qing.png HTTP/1.0\r\n\r\n", true);
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.Header("Content-Length"), std::to_string(IconBytes("qing.png").size()));
}

TEST(PortalServer, AsksItsPagesAndShowsEachHeadToTheObserver) {
  std::mutex mutex;
  std::vector<LoggedRequest> seen;
  const std::string beijing = ToGbk("北京");
  PortalServer server(
      PortalOptions{.pages = [&](const std::string& gbkCity) -> std::shared_ptr<const std::string> {
                      if (gbkCity == beijing)
                        return std::make_shared<const std::string>("page of " + gbkCity);
                      if (gbkCity == "none")
                        return nullptr;
                      throw std::runtime_error("a source that breaks");
                    },
                    .observer =
                        [&](const LoggedRequest& request) {
                          std::lock_guard lock(mutex);
                          seen.push_back(request);
                        }});
  EXPECT_EQ(Exchange(server.Port(), Get("/search.php?city=" + beijing)).body, "page of " + beijing);
  EXPECT_EQ(Exchange(server.Port(), Get("/search.php?city=none")).status, 404);
  EXPECT_EQ(Exchange(server.Port(), Get("/search.php?city=x")).status, 404);

  std::lock_guard lock(mutex);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].line, "GET /search.php?city=" + beijing + " HTTP/1.1");
  EXPECT_EQ(seen[0].headers.at(1), (std::pair<std::string, std::string>{"User-Agent", "test"}));
}

TEST(PortalServer, RefusesWhatABrowserAsksOnBehalfOfAWebPage) {
  std::atomic<int> asked = 0;
  PortalServer server(
      PortalOptions{.pages = [&](const std::string& gbkCity) -> std::shared_ptr<const std::string> {
        ++asked;
        return std::make_shared<const std::string>("page of " + gbkCity);
      }});
  struct Row {
    const char* rule;
    std::string headers;
    int status;
  };
  const Row refused[] = {
      {"a page's script", "Origin: https://example.com\r\n", 403},
      {"an opaque origin", "Origin: null\r\n", 403},
      {"a page elsewhere", "Sec-Fetch-Site: cross-site\r\n", 403},
      {"a page of a sibling site", "sec-fetch-site: same-site\r\n", 403},
  };
  for (const Row& row : refused) {
    SCOPED_TRACE(row.rule);
    EXPECT_EQ(Exchange(server.Port(), Get("/search.php?city=x", row.headers)).status, row.status);
    EXPECT_EQ(Exchange(server.Port(), Get("/images/yb3/78_78/qing.png", row.headers)).status,
              row.status);
  }
  EXPECT_EQ(asked, 0);
  const Row served[] = {
      {"typed into the address bar", "Sec-Fetch-Site: none\r\n", 200},
      {"the portal's own page", "Sec-Fetch-Site: same-origin\r\n", 200},
      {"a person mapping another name here", "Host: weather.example\r\n", 200},
  };
  for (const Row& row : served) {
    SCOPED_TRACE(row.rule);
    EXPECT_EQ(Exchange(server.Port(), Get("/search.php?city=x", row.headers)).status, row.status);
  }
  EXPECT_EQ(asked, 3);
}

TEST(PortalServer, RequestsOnOneConnectionAreNotHeldBack) {
  PortalServer server(TableOptions());
  Client client(server.Port());
  const std::string request =
      "GET /search.php?city=" + ToGbk("长沙") + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  // Held back by Nagle's algorithm against the client's delayed acknowledgement, each answer
  // after the first would take about 40 ms; the median of a few leaves room for a busy machine.
  std::vector<Clock::duration> times;
  for (int i = 0; i < 9; ++i) {
    const Clock::time_point start = Clock::now();
    client.Send(request);
    const Reply reply = client.Read();
    times.push_back(Clock::now() - start);
    ASSERT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.body == *TableCityPage(ToGbk("长沙")));
  }
  std::nth_element(times.begin(), times.begin() + 4, times.end());
  EXPECT_LT(times[4], 20ms);
}

TEST(PortalServer, ThePagesNeverHoldUpOtherConnections) {
  std::mutex mutex;
  std::condition_variable released;
  bool open = false;
  int waiting = 0;
  PortalServer server(
      PortalOptions{.pages = [&](const std::string& gbkCity) -> std::shared_ptr<const std::string> {
        if (gbkCity == "slow") {
          std::unique_lock lock(mutex);
          ++waiting;
          released.notify_all();
          released.wait(lock, [&] { return open; });
        }
        return std::make_shared<const std::string>("page of " + gbkCity);
      }});
  // As many waiting sources as the server has I/O threads.
  std::vector<std::unique_ptr<Client>> slow;
  for (int i = 0; i < ServerLimits{}.ioThreads; ++i) {
    slow.push_back(std::make_unique<Client>(server.Port()));
    slow.back()->Send(Get("/search.php?city=slow"));
  }
  {
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return waiting == ServerLimits{}.ioThreads; });
  }
  EXPECT_EQ(Exchange(server.Port(), Get("/images/yb3/78_78/qing.png")).status, 200);
  EXPECT_EQ(Exchange(server.Port(), Get("/search.php?city=fast")).body, "page of fast");
  {
    std::lock_guard lock(mutex);
    open = true;
  }
  released.notify_all();
  for (auto& client : slow)
    EXPECT_EQ(client->Read().body, "page of slow");
}

TEST(PortalServer, SlowClientsDoNotLockOutTheProgram) {
  PortalServer server(TableOptions());
  // Many more than the server keeps, each sending its head a line at a time and never ending it.
  std::vector<std::unique_ptr<Client>> slow;
  for (int i = 0; i < 200; ++i) {
    slow.push_back(std::make_unique<Client>(server.Port()));
    try {
      slow.back()->Send("GET /search.php?city=x HTTP/1.1\r\n");
    } catch (const boost::system::system_error&) {
      // Already closed to make room for a newer one.
    }
  }
  for (auto& client : slow) {
    try {
      client->Send("X-Slow: 1\r\n");
    } catch (const boost::system::system_error&) {
    }
  }
  const Clock::time_point start = Clock::now();
  const Reply reply = Exchange(server.Port(), "GET /search.php?f=1&c=1&city=" + ToGbk("岳阳") +
                                                  "&dpc=1 HTTP/1.0\r\nAccept: */*\r\n\r\n");
  EXPECT_EQ(reply.status, 200);
  EXPECT_TRUE(reply.body == *TableCityPage(ToGbk("岳阳")));
  // Well within the time the program waits for a portal.
  EXPECT_LT(Clock::now() - start, 3s);
}

TEST(PortalServer, AHeadMustArriveWhole) {
  PortalOptions options = TableOptions();
  options.limits.headTime = 300ms;
  PortalServer server(std::move(options));
  Client dribbling(server.Port());
  // Each line comes well within the time, the whole head does not.
  const Clock::time_point start = Clock::now();
  bool closed = false;
  for (int line = 0; line < 40 && !closed; ++line) {
    try {
      dribbling.Send(line == 0 ? "GET /search.php?city=x HTTP/1.1\r\n" : "X-Slow: 1\r\n");
    } catch (const boost::system::system_error&) {
      closed = true;
      break;
    }
    closed = dribbling.ClosedWithin(100ms);
  }
  EXPECT_TRUE(closed);
  EXPECT_LT(Clock::now() - start, 3s);
}

TEST(PortalServer, AFloodOfLargeHeadsLeavesMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer holds freed memory back, and finds leaks itself";
#endif
  PortalServer server(TableOptions());
  const std::string request =
      "GET /search.php?city=" + ToGbk("岳阳") +
      " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: " + std::string(8 * 1024 - 100, 'x') + "\r\n\r\n";
  auto flood = [&](int requests) {
    Client client(server.Port());
    for (int i = 0; i < requests; ++i) {
      client.Send(request);
      ASSERT_EQ(client.Read().status, 200);
    }
  };
  flood(500);  // the server's buffers and the page, once
  const std::size_t before = test::ResidentBytes();
  flood(20000);
  const std::size_t after = test::ResidentBytes();
  // Kept, 20,000 heads would be 160 MB.
  EXPECT_LT(after, before + 16 * 1024 * 1024) << before << " -> " << after;
}

TEST(PortalServer, APortInUseCannotBeTaken) {
  PortalServer first(TableOptions());
  EXPECT_THROW(PortalServer second(PortalOptions{.port = first.Port()}), std::runtime_error);
  EXPECT_EQ(Exchange(first.Port(), Get("/images/yb3/78_78/qing.png")).status, 200);
}

}  // namespace
}  // namespace qc::portal
