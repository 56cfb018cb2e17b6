// The installed portal as systemd starts it: the listening socket is made by the service manager
// and passed on (LISTEN_FDS); the portal serves it, binds nothing itself, and ends once it has
// been idle for its time. systemd-socket-activate plays the manager (it becomes the portal), so
// no running systemd is needed.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "client_scrape.h"
#include "support/forecast_stand_in.h"
#include "support/free_port.h"
#include "support/test_folder.h"

extern char** environ;

namespace qc::portal::test {
namespace {

// Waits for the process to end, at most `time`; its exit status, or nullopt when it has not ended.
std::optional<int> ExitWithin(pid_t pid, std::chrono::seconds time) {
  const auto deadline = std::chrono::steady_clock::now() + time;
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::chrono::steady_clock::now() > deadline)
      return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TEST(SocketActivation, ThePortalServesTheSocketItIsPassedAndEndsWhenIdle) {
  qc::test::ForecastStandIn standIn;
  const int port = qc::test::FreePort();
  const std::string listen = "127.0.0.1:" + std::to_string(port);
  const std::string cache = qc::test::FreshFolder("activated-cache").string();
  const std::string apiBase = standIn.BaseUrl();
  const char* argv[] = {"systemd-socket-activate",
                        "-l",
                        listen.c_str(),
                        QC_PORTAL_PATH,
                        "--source",
                        "open-meteo",
                        "--api-base",
                        apiBase.c_str(),
                        "--cache-dir",
                        cache.c_str(),
                        "--quiet",
                        "--idle-exit",
                        "2",
                        nullptr};
  pid_t manager = 0;
  ASSERT_EQ(::posix_spawnp(&manager, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ),
            0);

  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(10, 0);
  // The manager may not listen yet when the test connects; the portal starts with the first
  // connection that reaches it.
  httplib::Result reply = client.Get("/search.php?f=1&c=1&city=" + Gbk("北京") + "&dpc=1");
  for (int attempt = 0; attempt < 100 && !reply; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    reply = client.Get("/search.php?f=1&c=1&city=" + Gbk("北京") + "&dpc=1");
  }
  // Without requests it ends on its own, cleanly; the manager would start it again.
  const std::optional<int> exit = ExitWithin(manager, std::chrono::seconds(30));
  if (!exit) {
    ::kill(manager, SIGTERM);
    ::waitpid(manager, nullptr, 0);
  }
  EXPECT_EQ(exit, 0);

  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  const ScrapedPage page = Scrape(reply->body);
  EXPECT_TRUE(page.accepted);
  EXPECT_EQ(Utf8(page.title), "\"北京(北京)\"");
  EXPECT_EQ(standIn.Requests(), 2);  // the place, then its neighbours
}

}  // namespace
}  // namespace qc::portal::test
