// The Windows portal (qingchuang-portal.exe under Wine) against the Linux one, both fed by the
// stand-in for the forecast service: the same pages, and through the Win32 window the same
// final.json; when the service fails, the last good page within the portal's time limit; one copy
// a port, and a window whose closing stops it. Needs the windows build and Wine, so ctest does not
// run it; `scripts/test windows` does (scripts/test-e2e-windows).
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "e2e/probe_runner.h"
#include "e2e/windows_portal_process.h"
#include "portal/page/gbk.h"
#include "portal/page/record_pages.h"
#include "portal/server/portal_server.h"
#include "portal/sources/open_meteo_source.h"
#include "portal/store/durable_file.h"
#include "portal/store/entry_file.h"
#include "support/forecast_stand_in.h"
#include "support/test_folder.h"

namespace qc::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Starting a program under Wine takes a few seconds when the machine is busy.
constexpr auto kStartTime = 60s;

struct Page {
  int status = 0;
  std::string body;
};

Page Fetch(int port, const std::string& utf8City) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30, 0);
  const auto answer = client.Get("/search.php?f=1&c=1&city=" + portal::ToGbk(utf8City) + "&dpc=1");
  return answer ? Page{answer->status, answer->body} : Page{};
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class WindowsPortal : public ::testing::Test {
 protected:
  WindowsPortal()
      : root_(FreshFolder("windows-portal")),
        linuxSource_(portal::MakeOpenMeteoSource(standIn_.BaseUrl(), root_ / "linux-cache")),
        linuxPages_(*linuxSource_),
        linuxPortal_(portal::PortalOptions{.pages = linuxPages_.AsCityPages()}) {}

  // The Windows portal on `port` with real weather from `apiBase`, kept in `cache`.
  std::unique_ptr<WindowsPortalProcess> StartWindowsPortal(int port, const std::string& apiBase,
                                                           const std::filesystem::path& cache) {
    return std::make_unique<WindowsPortalProcess>(
        std::vector<std::string>{"--source", "open-meteo", "--port", std::to_string(port),
                                 "--api-base", apiBase, "--cache-dir", WindowsPath(cache)},
        root_ / ("portal-" + std::to_string(port) + ".log"));
  }

  ForecastStandIn standIn_;
  std::filesystem::path root_;
  std::unique_ptr<portal::RealWeatherSource> linuxSource_;
  portal::RecordPages linuxPages_;
  portal::PortalServer linuxPortal_;
};

TEST_F(WindowsPortal, GivesTheLinuxPortalsPagesAndTheSameWindow) {
  const int port = FreePort();
  auto windows = StartWindowsPortal(port, standIn_.BaseUrl(), root_ / u8"晴窗" / "cache");
  ASSERT_TRUE(windows->WaitUntilServing(port, kStartTime)) << windows->Output();

  for (const char* place : {"岳阳", "北京", "平江县", "长沙市", "不存在的地方"}) {
    const Page fromLinux = Fetch(linuxPortal_.Port(), place);
    const Page fromWindows = Fetch(port, place);
    EXPECT_EQ(fromWindows.status, fromLinux.status) << place;
    EXPECT_TRUE(fromWindows.body == fromLinux.body) << place;
  }
  // The start-up query and a search, in the real Win32 window, through either portal.
  const std::vector<std::string> actions = {"type=北京", "key=enter"};
  ProbeRunner throughLinux;
  ProbeRunner throughWindows;
  const ProbeResult a = throughLinux.Run(actions, linuxPortal_.Host());
  const ProbeResult b = throughWindows.Run(actions, "127.0.0.1:" + std::to_string(port));
  ASSERT_EQ(a.exitCode, 0);
  ASSERT_EQ(b.exitCode, 0);
  EXPECT_EQ(a.final["title_label"].toString().toStdString(), "北京(北京)");
  const std::string jsonA = ReadFile(throughLinux.OutDir() / "final.json");
  EXPECT_FALSE(jsonA.empty());
  EXPECT_EQ(jsonA, ReadFile(throughWindows.OutDir() / "final.json"));

  windows->Close();
  EXPECT_EQ(windows->WaitForExit(20s), 0) << windows->Output();
  // Once it has stopped, what it fetched is on the disk, each entry whole, nothing half-written
  // beside (the files are written after the answers).
  const auto entries =
      std::distance(std::filesystem::directory_iterator(root_ / u8"晴窗" / "cache"), {});
  EXPECT_GE(entries, 6);
  for (const auto& entry : std::filesystem::directory_iterator(root_ / u8"晴窗" / "cache"))
    EXPECT_TRUE(entry.path().extension() == ".json" || entry.path().filename() == "pacing.txt")
        << entry.path();
}

TEST_F(WindowsPortal, WhenTheServiceFailsServesTheLastGoodPageInTime) {
  // A cache as a portal that ran two hours ago left it: the place and its neighbours, stale.
  const std::filesystem::path seed = root_ / "seed";
  std::optional<std::string> good;
  {
    const auto source = portal::MakeOpenMeteoSource(standIn_.BaseUrl(), seed);
    if (const auto page = portal::RecordPages(*source).Page(portal::ToGbk("岳阳")))
      good = *page;
  }
  ASSERT_TRUE(good);
  for (const auto& entry : std::filesystem::directory_iterator(seed)) {
    if (entry.path().extension() != ".json")
      continue;
    const std::optional<std::string> text = portal::store::ReadFileShared(entry.path(), 1 << 24);
    ASSERT_TRUE(text) << entry.path();
    const auto kept = portal::store::ReadEntryText(*text);
    ASSERT_TRUE(kept) << entry.path();
    ASSERT_TRUE(portal::store::WriteFileDurably(
        entry.path(), portal::store::EntryFileText(kept->fetched - std::chrono::hours(2),
                                                   kept->detail, kept->raw)));
  }

  struct Row {
    const char* rule;
    StandInMode mode;
    bool serviceDown;
  };
  const Row rows[] = {
      {"the service is not there", StandInMode::Normal, true},
      {"too many requests", StandInMode::TooMany, false},
      {"an answer that is not JSON", StandInMode::Garbage, false},
      {"a service that never answers", StandInMode::Stall, false},
  };
  for (const Row& row : rows) {
    const std::filesystem::path folder = root_ / ("stale-" + StandInModeName(row.mode));
    std::filesystem::copy(seed, folder);
    standIn_.SetMode(row.mode);
    const int port = FreePort();
    const std::string apiBase =
        row.serviceDown ? "http://127.0.0.1:" + std::to_string(FreePort()) : standIn_.BaseUrl();
    auto windows = StartWindowsPortal(port, apiBase, folder);
    ASSERT_TRUE(windows->WaitUntilServing(port, kStartTime)) << row.rule << windows->Output();

    // Kept data, however old, is answered at once while the service is asked behind it: within
    // the 5 s the program waits for its portal, whatever Wine and a busy machine add.
    const Clock::time_point start = Clock::now();
    const Page stale = Fetch(port, "岳阳");
    EXPECT_LT(Clock::now() - start, 5s) << row.rule;
    EXPECT_EQ(stale.status, 200) << row.rule;
    EXPECT_TRUE(stale.body == *good) << row.rule;
    // Then the service is left alone for a while, and the page comes at once: well within the
    // 6 s that asking the service again would take.
    const Clock::time_point again = Clock::now();
    EXPECT_TRUE(Fetch(port, "岳阳").body == *good) << row.rule;
    EXPECT_LT(Clock::now() - again, 5s) << row.rule;
  }
  standIn_.SetMode(StandInMode::Normal);
}

TEST_F(WindowsPortal, OneCopyServesAPortAndClosingItsWindowStopsIt) {
  const int port = FreePort();
  auto first = StartWindowsPortal(port, standIn_.BaseUrl(), root_ / "cache");
  ASSERT_TRUE(first->WaitUntilServing(port, kStartTime)) << first->Output();

  // A second start for the same port, as at a second logon: it finds the first and leaves.
  auto second = StartWindowsPortal(port, standIn_.BaseUrl(), root_ / "cache");
  EXPECT_EQ(second->WaitForExit(kStartTime), 0) << second->Output();

  // A port another program holds: nothing to serve, and it says so only in its exit code.
  const int held = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::listen(held, 1);
  ::getsockname(held, reinterpret_cast<sockaddr*>(&address), &length);
  auto third = StartWindowsPortal(ntohs(address.sin_port), standIn_.BaseUrl(), root_ / "cache");
  EXPECT_EQ(third->WaitForExit(kStartTime), 3) << third->Output();
  ::close(held);

  EXPECT_EQ(Fetch(port, "岳阳").status, 200);
  first->Close();
  EXPECT_EQ(first->WaitForExit(20s), 0) << first->Output();
  EXPECT_EQ(Fetch(port, "岳阳").status, 0);  // nothing answers there any more
}

}  // namespace
}  // namespace qc::test
