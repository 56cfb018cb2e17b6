// The portal's Windows server over real Winsock connections under Wine: the product path's pages
// and icons, GET alone, the request heads logged as they arrived, and the bounds that keep a
// hostile or silent client from holding it.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "portal/page/condition_icons.h"
#include "portal/page/gbk.h"
#include "portal/page/not_found_page.h"
#include "portal/server/portal_server.h"
#include "portal/simulated/city_table.h"

namespace qc::portal {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Winsock {
 public:
  Winsock() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~Winsock() { WSACleanup(); }
};

// A client connection that sends bytes and reads the whole answer until the server closes.
class Client {
 public:
  explicit Client(int port) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const DWORD timeout = 15000;
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
                 sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("cannot connect");
  }
  ~Client() { ::closesocket(socket_); }

  void Send(const std::string& bytes) {
    ::send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0);
  }
  std::string ReadAll() {
    std::string answer;
    char buffer[8192];
    for (int received; (received = ::recv(socket_, buffer, sizeof buffer, 0)) > 0;)
      answer.append(buffer, static_cast<std::size_t>(received));
    return answer;
  }

 private:
  SOCKET socket_ = INVALID_SOCKET;
};

struct Reply {
  int status = 0;
  std::string head;
  std::string body;
};

Reply Parse(const std::string& answer) {
  Reply reply;
  const std::size_t end = answer.find("\r\n\r\n");
  if (answer.size() < 12 || end == std::string::npos)
    return reply;
  reply.status = std::stoi(answer.substr(9, 3));
  reply.head = answer.substr(0, end);
  reply.body = answer.substr(end + 4);
  return reply;
}

Reply Exchange(int port, const std::string& request) {
  Client client(port);
  client.Send(request);
  return Parse(client.ReadAll());
}

std::string Get(const std::string& target) {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: test\r\n\r\n";
}

std::string IconBytes(const char* file) {
  const auto icon = ConditionIcon(file);
  return std::string(reinterpret_cast<const char*>(icon.data()), icon.size());
}

class PortalServerWin32 : public ::testing::Test {
 protected:
  Winsock winsock_;
};

TEST_F(PortalServerWin32, ServesTheProductPathToGetAlone) {
  PortalServer server;
  const std::string yueyang = ToGbk("岳阳");
  struct Row {
    const char* rule;
    std::string request;
    int status;
    std::string body;
  };
  const Row rows[] = {
      {"a city of the table, its GBK name raw",
       Get("/search.php?f=1&c=1&city=" + yueyang + "&dpc=1"), 200, *TableCityPage(yueyang)},
      {"the same name percent-encoded", Get("/search.php?city=%D4%C0%D1%F4"), 200,
       *TableCityPage(yueyang)},
      {"a city the table does not have", Get("/search.php?city=nowhere"), 404, NotFoundBody()},
      {"a condition icon", Get("/images/yb3/78_78/duoyun.png"), 200, IconBytes("duoyun.png")},
      {"the night icon", Get("/images/yb3/78_78/duoyun_1.png"), 200, IconBytes("duoyun_1.png")},
      {"zhenxue, which the portal never had", Get("/images/yb3/78_78/zhenxue.png"), 404,
       NotFoundBody()},
      {"a fault name is only a name here", Get("/images/yb3/78_78/fault-iconstall.png"), 404,
       NotFoundBody()},
      {"any other path", Get("/index.html"), 404, NotFoundBody()},
      {"a head ended by bare line feeds", "GET /images/yb3/78_78/duoyun.png HTTP/1.0\n\n", 200,
       IconBytes("duoyun.png")},
      {"POST", "POST /search.php?city=x HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405,
       "Method Not Allowed"},
      {"HEAD", "HEAD /images/yb3/78_78/duoyun.png HTTP/1.1\r\n\r\n", 405, "Method Not Allowed"},
      {"no HTTP version", "GET /search.php\r\n\r\n", 400, "Bad Request"},
  };
  for (const Row& row : rows) {
    const Reply reply = Exchange(server.Port(), row.request);
    EXPECT_EQ(reply.status, row.status) << row.rule;
    EXPECT_TRUE(reply.body == row.body) << row.rule;
    EXPECT_NE(reply.head.find("\r\nContent-Length: " + std::to_string(row.body.size()) + "\r\n"),
              std::string::npos)
        << row.rule;
  }
  EXPECT_EQ(server.Requests().size(), std::size(rows));
}

TEST_F(PortalServerWin32, AnswersFromItsSourceAndLogsEachHeadAsItArrived) {
  std::vector<std::string> seen;
  std::mutex mutex;
  PortalOptions options{.observer =
                            [&](const LoggedRequest& request) {
                              std::lock_guard lock(mutex);
                              seen.push_back(request.line);
                            },
                        .pages = [](const std::string& gbkCity) -> std::optional<std::string> {
                          if (gbkCity == ToGbk("北京"))
                            return std::string("page of ") + gbkCity;
                          throw std::runtime_error("a source that breaks");
                        },
                        .faults = false};
  PortalServer server(std::move(options));
  const std::string beijing = ToGbk("北京");
  EXPECT_EQ(Exchange(server.Port(), Get("/search.php?city=" + beijing)).body, "page of " + beijing);
  EXPECT_EQ(Exchange(server.Port(), Get("/search.php?city=x")).status, 404);
  server.SetCityPage("x", "set by hand");
  EXPECT_EQ(Exchange(server.Port(), Get("/search.php?city=x")).body, "set by hand");

  const std::vector<LoggedRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].line, "GET /search.php?city=" + beijing + " HTTP/1.1");
  EXPECT_EQ(requests[0].headers.at(1), (std::pair<std::string, std::string>{"User-Agent", "test"}));
  EXPECT_EQ(server.CityRequests(), (std::vector<std::string>{beijing, "x", "x"}));
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PortalServerWin32, AHeadTooLongIsRefusedAndTheServerGoesOn) {
  PortalServer server;
  const Reply refused = Exchange(
      server.Port(), "GET /search.php?city=" + std::string(64 * 1024, 'a') + " HTTP/1.1\r\n\r\n");
  EXPECT_EQ(refused.status, 431);
  EXPECT_EQ(Exchange(server.Port(), Get("/images/yb3/78_78/qing.png")).status, 200);
}

TEST_F(PortalServerWin32, ASilentClientHoldsUpNeitherOthersNorTheEnd) {
  const Clock::time_point start = Clock::now();
  {
    PortalServer server;
    Client silent(server.Port());
    Client halfway(server.Port());
    halfway.Send("GET /search.php?city=x HTTP/1.1\r\n");
    EXPECT_EQ(Exchange(server.Port(), Get("/images/yb3/78_78/qing.png")).status, 200);
  }
  EXPECT_LT(Clock::now() - start, 3s);
}

TEST_F(PortalServerWin32, APortInUseCannotBeTaken) {
  PortalServer first;
  EXPECT_THROW(PortalServer second(first.Port()), std::runtime_error);
  EXPECT_EQ(Exchange(first.Port(), Get("/images/yb3/78_78/qing.png")).status, 200);
}

}  // namespace
}  // namespace qc::portal
