/*
 * Tests QueryCity against the simulated portal: the request URL built from the raw city bytes, the
 * byte threshold below which a page is ignored, refusal of a nested query, what a failed fetch
 * leaves behind, how the title and configuration key 1 are filled, how the content slice is cut
 * and which panel areas are cleared. Every test starts with the title reading "before", so
 * ScreenUntouched can tell whether the page was acted on. Table-driven tests call TearDown and
 * SetUp for each row, so portal, form and files start fresh for every row.
 */
#include "query/query_city.h"

#include <gtest/gtest.h>

#include "portal/page/city_page.h"
#include "portal/simulated/city_table.h"
#include "program/form_state.h"
#include "program/globals.h"
#include "query/http_get.h"
#include "query/portal_host.h"
#include "support/gbk_literal.h"
#include "support/portal_fixture.h"

namespace qc {
namespace {

using test::Gbk;
using test::Utf8;

class QueryCityTest : public test::PortalTest {
 protected:
  std::string YueyangPage(portal::PageVariant variant = {}) {
    return portal::BuildCityPage(*portal::FindCity("岳阳"), variant);
  }
  // Runs a query for a page served under a test name, starting from a shown screen.
  void QueryPage(const std::string& page) {
    // The page is served under the name "test-page", so the query fetches exactly these bytes.
    Portal().SetCityPage("test-page", page);
    // The box is filled first so each test can see that the query emptied it.
    Form().searchBox.Set("typed");
    QueryCity("test-page");
  }
  // True only when none of a used page's effects happened: the title is unchanged, nothing was
  // drawn on the main panel and the configuration file is still empty.
  bool ScreenUntouched() {
    return Form().titleLabel.Get() == "before" && Form().mainPanel.Ops().empty() &&
           FileBytes("Configuration.ini").empty();
  }
  void SetUp() override {
    PortalTest::SetUp();
    // Set after the base SetUp so the marker survives the fixture's own reset.
    Form().titleLabel.Set("before");
  }
};

TEST_F(QueryCityTest, BuildsTheUrlFromTheCityAsGiven) {
  EXPECT_EQ(CityPageUrl(Gbk("岳阳")),
            " http://" + Portal().Host() + "/search.php?f=1&c=1&city=" + Gbk("岳阳") + "&dpc=1");
  // The city goes into the target unescaped, so "a&b=c" adds parameters of its own and an empty
  // city leaves "city=&".
  QueryCity("a&b=c");
  EXPECT_EQ(Portal().Requests().at(0).target, "/search.php?f=1&c=1&city=a&b=c&dpc=1");
  QueryCity("");
  EXPECT_EQ(Portal().Requests().at(1).target, "/search.php?f=1&c=1&city=&dpc=1");
}

TEST_F(QueryCityTest, PagesUpToTheThresholdChangeNothingButTheSearchBox) {
  struct Row {
    const char* name;
    std::string page;
    bool used;
  };
  std::string zeroBefore = YueyangPage();
  // The page stays longer than 30000 bytes, but the text ends at the zero byte after 25000 of
  // them, so it counts as short.
  zeroBefore[25000] = '\0';
  // 30000 bytes is ignored and 30001 is used, so a page must be strictly longer than 30000 bytes.
  const Row rows[] = {
      {"30000 bytes", YueyangPage({.exactLength = 30000}), false},
      {"30001 bytes", YueyangPage({.exactLength = 30001}), true},
      {"a zero byte ends the text before the threshold", zeroBefore, false},
      {"empty body", "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    QueryPage(row.page);
    // The box is emptied whether or not the page is used.
    EXPECT_EQ(Form().searchBox.Get(), "");
    EXPECT_EQ(ScreenUntouched(), !row.used);
    if (row.used) {
      EXPECT_EQ(Utf8(Form().titleLabel.Get()), "岳阳(湖南)");
    }
  }
}

// What a window that let input through during a transfer would do: call QueryCity again.
std::vector<Text> g_fetched;
// Records each URL and re-enters QueryCity only on the first fetch; if re-entry were allowed, the
// nested call would record a second URL.
Bytes FetchAndQueryAgain(const Text& url) {
  g_fetched.push_back(url);
  if (g_fetched.size() == 1)
    QueryCity("nested");
  return {};
}

TEST_F(QueryCityTest, AQueryIsNeverEnteredTwice) {
  g_fetched.clear();
  SetHttpTransport(FetchAndQueryAgain);
  QueryCity("outer");
  SetHttpTransport(nullptr);
  // A single recorded fetch means the nested call returned without fetching.
  ASSERT_EQ(g_fetched.size(), 1u);
  EXPECT_NE(g_fetched[0].find("city=outer&"), Text::npos);
  // The next query, once the first has ended, runs as ever.
  QueryCity("after");
  // Only "after" reaches the portal, because the outer query went through FetchAndQueryAgain,
  // which answered with an empty body.
  EXPECT_EQ(Portal().CityRequests(), std::vector<std::string>{"after"});
}

TEST_F(QueryCityTest, AFailedFetchOnlyEmptiesTheSearchBox) {
  // Nothing listens on port 1 of the loopback, so the connection fails.
  SetPortalHost("127.0.0.1:1");
  Form().searchBox.Set("typed");
  QueryCity(Gbk("岳阳"));
  EXPECT_EQ(Form().searchBox.Get(), "");
  EXPECT_TRUE(ScreenUntouched());
}

TEST_F(QueryCityTest, TitleAndCityName) {
  struct Row {
    const char* name;
    std::string page;
    const char* title;
    const char* recorded;  // the configuration's key 1 afterwards
  };
  const Row rows[] = {
      {"city and province", YueyangPage(), "岳阳(湖南)", "岳阳"},
      {"no parenthesis: shown, not recorded",
       YueyangPage({.title = portal::TitleStyle::NameOnly, .exactLength = std::nullopt}), "岳阳",
       "岳阳"},
      {"title outside the window", std::string(1000, ' ') + YueyangPage(), "", "岳阳"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    // The file starts with its section and one key, so the test sees whether key 1 gets added.
    WriteFile("Configuration.ini", Gbk("[关注数]\r\nA=0\r\n"));
    QueryPage(row.page);
    EXPECT_EQ(Utf8(Form().titleLabel.Get()), row.title);
    // Key 1 is expected exactly when the shown title carries a parenthesis.
    const bool recorded = std::string(row.title).find('(') != std::string::npos;
    EXPECT_EQ(FileBytes("Configuration.ini").find(Gbk("1=岳阳")) != std::string::npos, recorded);
  }
  // CityNameOf keeps what precedes the parenthesis, which here is nothing.
  EXPECT_EQ(CityNameOf(Gbk("(中国)")), "");
  EXPECT_EQ(CityNameOf(Gbk("北京(中国)")), Gbk("北京"));
}

TEST_F(QueryCityTest, ContentSliceNeedsBothMarkersInOrder) {
  const Text a = Gbk("载入中"), b = Gbk("机场天气滚动");
  // The slice runs from the start of the first marker up to the second, and it is empty unless
  // both markers appear in that order.
  EXPECT_EQ(ContentSliceOf("x" + a + "yz" + b + "w"), a + "yz");
  EXPECT_EQ(ContentSliceOf("x" + b + "yz" + a + "w"), "");
  EXPECT_EQ(ContentSliceOf("x" + a + "yz"), "");
  EXPECT_EQ(ContentSliceOf("x" + b), "");
}

TEST_F(QueryCityTest, ClearsTheResultAreasButNotTheHeadings) {
  QueryCity(Gbk("岳阳"));
  const auto& main = Form().mainPanel.Ops();
  ASSERT_FALSE(main.empty());
  // The main panel is cleared from y 30 to 210, which leaves its headings above 30 in place.
  const auto& clear = std::get<ClearRectOp>(main[0]);
  EXPECT_EQ(clear.top, 30);
  EXPECT_EQ(clear.bottom, 210);
  const auto& info = Form().infoPanel.Ops();
  ASSERT_GE(info.size(), 3u);
  // The first and third info ops clear from y 40 and 135.
  EXPECT_EQ(std::get<ClearRectOp>(info[0]).top, 40);
  EXPECT_EQ(std::get<ClearRectOp>(info[2]).top, 135);
  const auto& forecast = std::get<ClearRectOp>(Form().forecastPanel.Ops().at(0));
  EXPECT_EQ(forecast.right, 480);
  EXPECT_EQ(forecast.bottom, 160);
}

}  // namespace
}  // namespace qc
