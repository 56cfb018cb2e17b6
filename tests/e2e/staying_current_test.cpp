// The window left open stays current: it queries its city again after its interval and after a
// wake, never while text waits in the search box or soon after a key press, and a refresh that
// fails leaves the window as it was. The probe shortens the interval and the quiet time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <atomic>
#include <utility>
#include <vector>

#include "e2e/probe_runner.h"
#include "portal/server/portal_server.h"
#include "portal/simulated/city_table.h"
#include "portal/simulated/table_pages.h"
#include "support/gbk_literal.h"

namespace qc::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

// Generous against a loaded machine: each wait ends as soon as the refresh has.
constexpr char kWaitForRefresh[] = "wait-query=30000";

std::vector<std::string> Cities(const QJsonObject& json) {
  return QueryCities(json);
}

// The texts the first query wrote on a panel, and those the last one wrote.
std::pair<std::vector<std::string>, std::vector<std::string>> FirstAndLastTexts(
    const QJsonObject& json, const char* panel) {
  const QJsonArray queries = json["queries"].toArray();
  auto start = [&](const QJsonValue& query) {
    return query.toObject()["start"].toObject()[QString::fromUtf8(panel)].toInt();
  };
  const std::vector<std::string> all = PanelTexts(json, panel, start(queries.first()));
  const std::vector<std::string> last = PanelTexts(json, panel, start(queries.last()));
  return {std::vector<std::string>(all.begin(), all.end() - static_cast<long>(last.size())), last};
}

class StayingCurrent : public ::testing::Test {
 protected:
  ProbeRunner probe;
};

TEST_F(StayingCurrent, TheShownCityIsQueriedAgainAfterTheInterval) {
  const ProbeResult result =
      probe.Run({"--refresh-ms", "1500", "--input-quiet-ms", "1000", kWaitForRefresh});
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_THAT(Cities(result.final), ElementsAre("岳阳", "岳阳"));
  // The refresh drew the whole page again, and recorded the city as any query does.
  EXPECT_EQ(result.final["title_label"].toString().toStdString(), "岳阳(湖南)");
  for (const char* panel : {"画板_主", "画板_信息", "画板_未来", "画板_关注"}) {
    SCOPED_TRACE(panel);
    const auto [first, last] = FirstAndLastTexts(result.final, panel);
    EXPECT_FALSE(last.empty());
    EXPECT_EQ(last, first);
  }
  EXPECT_EQ(probe.FileBytes("Configuration.ini"), Gbk("[关注数]\r\nA=1\r\n[最近关注]\r\n1=岳阳"));
}

TEST_F(StayingCurrent, TextInTheSearchBoxHoldsItBackAndTheTypedCityIsRefreshed) {
  const ProbeResult result =
      probe.Run({"--refresh-ms", "1000", "--input-quiet-ms", "1000", "type=北京", "wait=3000",
                 "snap=held", "key=enter", kWaitForRefresh});
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_THAT(Cities(probe.SnapJson("held")), ElementsAre("岳阳"));
  EXPECT_THAT(Cities(result.final), ElementsAre("岳阳", "北京", "北京"));
  // Recorded as any query records a city seen before in this run: moved to the front.
  EXPECT_EQ(probe.FileBytes("Configuration.ini"),
            Gbk("[关注数]\r\nA=2\r\n[最近关注]\r\n1=北京\r\n2=岳阳\r\n"));
}

TEST_F(StayingCurrent, AKeyPressHoldsItBackForTheQuietTime) {
  // The key types a letter, which is taken out again: only the key press itself holds back the
  // refresh that the wake made due.
  const ProbeResult result = probe.Run({"--input-quiet-ms", "15000", "key=a", "type=", "wake",
                                        "wait=1500", "snap=held", kWaitForRefresh});
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_THAT(Cities(probe.SnapJson("held")), ElementsAre("岳阳"));
  EXPECT_THAT(Cities(result.final), ElementsAre("岳阳", "岳阳"));
}

TEST_F(StayingCurrent, AWakeFromSleepRefreshesAtOnce) {
  // The program's own interval of 30 minutes: only the wake can bring this refresh.
  const ProbeResult result = probe.Run({"--input-quiet-ms", "1000", "wake", kWaitForRefresh});
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_THAT(Cities(result.final), ElementsAre("岳阳", "岳阳"));
}

TEST_F(StayingCurrent, ARefreshThatFailsLeavesTheWindowAsItWas) {
  // The first answer is the whole page; every later one is as long, but the end of the part the
  // sections read is missing, as in a page that broke off and was padded: a query the user
  // asked for would clear the panels for it.
  const std::string page = *portal::TableCityPage(Gbk("岳阳"));
  std::string broken = page;
  const std::string end = Gbk("机场天气滚动");
  broken.replace(broken.find(end), end.size(), std::string(end.size(), ' '));
  std::atomic<int> answers{0};
  portal::PortalServer portal(
      {.pages = [&](const std::string&) -> std::shared_ptr<const std::string> {
        return std::make_shared<const std::string>(answers++ == 0 ? page : broken);
      }});

  const ProbeResult result = probe.Run(
      {"--refresh-ms", "1000", "--input-quiet-ms", "1000", kWaitForRefresh}, portal.Host());
  ASSERT_EQ(result.exitCode, 0);
  const std::vector<std::string> cities = Cities(result.final);
  ASSERT_GE(cities.size(), 2u);
  EXPECT_THAT(cities, Each(std::string("岳阳")));
  EXPECT_EQ(result.final["title_label"].toString().toStdString(), "岳阳(湖南)");
  // Nothing was cleared or drawn after the first refresh began: every panel shows the page.
  const QJsonObject firstRefresh =
      result.final["queries"].toArray()[1].toObject()["start"].toObject();
  for (const char* panel : {"画板_主", "画板_信息", "画板_未来", "画板_关注"}) {
    SCOPED_TRACE(panel);
    EXPECT_EQ(PanelOps(result.final, panel).size(), firstRefresh[QString::fromUtf8(panel)].toInt());
  }
  EXPECT_GE(PanelTexts(result.final, "画板_主").size(), 10u);
}

TEST_F(StayingCurrent, AStartUpBeforeThePortalAnswersFillsInOnceItDoes) {
  // The portal knows no city at first, as one still starting at logon; then it serves the page.
  std::atomic<int> answers{0};
  const portal::CityPages table = portal::TablePages();
  portal::PortalServer portal(
      {.pages = [&](const std::string& city) -> std::shared_ptr<const std::string> {
        return answers++ == 0 ? nullptr : table(city);
      }});

  const ProbeResult result = probe.Run(
      {"--refresh-ms", "1000", "--input-quiet-ms", "1000", kWaitForRefresh}, portal.Host());
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_GE(answers.load(), 2);
  EXPECT_EQ(result.final["title_label"].toString().toStdString(), "岳阳(湖南)");
  EXPECT_GE(PanelTexts(result.final, "画板_主").size(), 10u);
}

}  // namespace
}  // namespace qc::test
