// The four painting sections on synthetic content slices and on the simulator's pages.
#include <gtest/gtest.h>

#include <chrono>

#include "followed/config_file.h"
#include "portal/page/city_page.h"
#include "portal/simulated/city_table.h"
#include "program/form_state.h"
#include "program/globals.h"
#include "query/forecast_section.h"
#include "query/info_section.h"
#include "query/nearby_section.h"
#include "query/portal_host.h"
#include "query/query_city.h"
#include "query/today_font.h"
#include "query/today_section.h"
#include "support/gbk_literal.h"
#include "support/program_fixture.h"

namespace qc {
namespace {

using test::Gbk;
using test::Utf8;

// One drawn text: its position and its text converted to UTF-8, so expectations can be written as
// literals.
struct Written {
  int x, y;
  std::string text;
  bool operator==(const Written&) const = default;
};
// Lets gtest print a mismatching Written readably.
std::ostream& operator<<(std::ostream& out, const Written& w) {
  return out << "(" << w.x << "," << w.y << " " << w.text << ")";
}

// Collects the panel's non-empty WriteAtOp texts in drawing order.
std::vector<Written> Writes(const DrawPanel& panel) {
  std::vector<Written> out;
  for (const PanelOp& op : panel.Ops()) {
    // An empty text draws nothing; the sections still call for it, which is no concern here.
    const auto* w = std::get_if<WriteAtOp>(&op);
    if (w != nullptr && !w->text.empty())
      out.push_back({w->x, w->y, Utf8(w->text)});
  }
  return out;
}

// Keeps the ops of a single alternative of PanelOp, in drawing order.
template <typename Op>
std::vector<Op> OpsOf(const DrawPanel& panel) {
  std::vector<Op> out;
  for (const PanelOp& op : panel.Ops()) {
    if (const auto* o = std::get_if<Op>(&op))
      out.push_back(*o);
  }
  return out;
}

class SectionsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Icons are requested from a closed port: the sections must draw their texts all the same.
    SetPortalHost("127.0.0.1:1");
    CreateMissingFiles();
  }
};

// Builds one nearby list item: a link to the city, its name in a span, the temperature range in
// bold and two images, the first of which carries the condition in its title attribute. The
// condition is inserted as given, so callers choose its quotes and spaces.
std::string NearbyRow(const std::string& city, const std::string& condition) {
  return "<li><a href=\"/search.php?f=1&c=1&city=" + city + "&dpc=1\"><span class=\"n\">" + city +
         "</span><b>1~9℃</b><img src=\"a.png\" title=" + condition +
         "><img src=\"b.png\" title=\"x\"></a></li>";
}

TEST_F(SectionsTest, NearbyRowsAtMostFiveWithStripIcons) {
  std::string content = "载入中";
  const char* cities[] = {"汨罗", "临湘", "华容", "平江", "湘阴", "君山"};
  for (const char* city : cities)
    content += NearbyRow(city, " \"多云转晴\" ");
  // This row comes after the "周边城市" marker and must not be counted. Without that marker nothing at
  // all is drawn, as the next test shows.
  content += "周边城市" + NearbyRow("不算", "\"晴\"");
  // Slot 11 is preset so the test can see that the fifth drawn city overwrites it.
  CitySlots.Set(11, Gbk("old"));
  DrawNearbySection(Gbk(content));

  const auto lines = OpsOf<DrawLineOp>(Form().followedPanel);
  // Only five of the six rows are drawn, each with a line. The lines step by 35 pixels: 243 + 4 ×
  // 35 = 383.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].y1, 243);
  EXPECT_EQ(lines[4].y1, 383);
  const auto writes = Writes(Form().followedPanel);
  // Each drawn row writes two texts: the city at x 10 and its range at x 70.
  ASSERT_EQ(writes.size(), 10u);
  EXPECT_EQ(writes[0], (Written{10, 220, "汨罗"}));
  EXPECT_EQ(writes[1], (Written{70, 220, "1~9℃"}));
  const auto pictures = OpsOf<DrawPictureOp>(Form().followedPanel);
  // Two pictures per row, at left 150 and 180, both requested as BMP.
  ASSERT_EQ(pictures.size(), 10u);
  EXPECT_EQ(pictures[0].left, 150);
  EXPECT_EQ(pictures[0].top, 216);
  EXPECT_EQ(pictures[0].width, 25);
  EXPECT_EQ(pictures[1].left, 180);
  EXPECT_EQ(pictures[0].format, std::optional<std::string>("BMP"));
  // The list always has six entries; only drawn rows fill theirs, so the sixth stays empty.
  EXPECT_EQ(NearbyConditions.Size(), 6);
  EXPECT_EQ(Utf8(NearbyConditions.Get(1)), "多云转晴");
  EXPECT_EQ(NearbyConditions.Get(6), "");
  // Slots 7 to 11 hold the five drawn cities in order.
  EXPECT_EQ(Utf8(CitySlots.Get(7)), "汨罗");
  EXPECT_EQ(Utf8(CitySlots.Get(11)), "湘阴");
}

TEST_F(SectionsTest, NearbyWithoutMarkerDrawsNothingAndEmptiesTheNearbySlots) {
  CitySlots.Set(7, Gbk("old"));
  DrawNearbySection(Gbk("载入中" + NearbyRow("汨罗", "\"晴\"")));
  EXPECT_TRUE(Form().followedPanel.Ops().empty());
  // The stale slot is emptied even though nothing is drawn.
  EXPECT_EQ(CitySlots.Get(7), "");
  EXPECT_EQ(NearbyConditions.Size(), 6);
}

// Builds a today block with fixed temperatures and icons; g4/g5 are the day's fourth and fifth
// list items and g8/g9 the night's second and third.
std::string TodayContent(const std::string& g4, const std::string& g5, const std::string& g8,
                         const std::string& g9) {
  return "右侧主内容<h3>湖南<span>岳阳</span><i>07:30更新</i></h3>今天白天<img "
         "src=\"/i/180_180/duoyun.png\"><ul><li><b>12℃</b></li><li><span>体感</span><em>10℃</em></"
         "li><li>" +
         g4 + "</li><li>" + g5 +
         "</li></ul>今天夜间<img src=\"/i/180_180/qing_1.png\"><ul><li><b>3℃</b></li><li>" + g8 +
         "</li><li>" + g9 + "</li></ul>";
}

TEST_F(SectionsTest, TodayTextsByByteLength) {
  struct Row {
    const char* g4;
    int x4;
    const char* g5;
    int x5;
    const char* g8;
    int x8;
    const char* g9;
    int x9;
  };
  // Each text's x depends on its byte length in GBK, not its character count; the rows straddle
  // 7/8 bytes for the wind texts and 10/11 bytes for the humidity texts.
  const Row rows[] = {
      {"北风3级", 50, "湿度:65%ab", 25, "北风3级", 200, "湿度:65%ab", 175},      // 7, 10 bytes
      {"北风3级a", 35, "湿度:65%abc", 10, "北风3级a", 190, "湿度:65%abc", 165},  // 8, 11 bytes
      {"东北风3级", 35, "湿度:65%", 25, "东北风3级", 190, "湿度:65%", 175},      // 9, 8 bytes
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.g4);
    TearDown();
    SetUp();
    // The panel font is set so each write carries a size-12 font for the test to compare.
    Form().mainPanel.SetFont(TodayFont(12));
    DrawTodaySection(Gbk(TodayContent(row.g4, row.g5, row.g8, row.g9)));
    // Province, city and update time are joined with no separators.
    EXPECT_EQ(Utf8(Form().regionLabel.Get()), "湖南岳阳07:30更新");
    const std::vector<Written> expected = {
        {20, 135, "12℃"},      {60, 140, "体感 "}, {85, 135, "10℃"},      {row.x4, 155, row.g4},
        {row.x5, 180, row.g5}, {200, 135, "3℃"},   {row.x8, 155, row.g8}, {row.x9, 180, row.g9}};
    EXPECT_EQ(Writes(Form().mainPanel), expected);
  }
}

TEST_F(SectionsTest, TodayDrawsTheFeltLabelSmallerAndRequestsBothIcons) {
  Form().mainPanel.SetFont(TodayFont(12));
  DrawTodaySection(Gbk(TodayContent("a", "b", "c", "d")));
  for (const PanelOp& op : Form().mainPanel.Ops()) {
    const auto* w = std::get_if<WriteAtOp>(&op);
    if (w == nullptr)
      continue;
    ASSERT_TRUE(w->font.has_value());
    // Only the felt-temperature label is drawn at size 8; every write is bold.
    EXPECT_EQ(w->font->size, Utf8(w->text) == "体感 " ? 8 : 12);
    EXPECT_TRUE(w->font->bold);
  }
  const auto images = OpsOf<DrawImageOp>(Form().mainPanel);
  ASSERT_EQ(images.size(), 2u);
  // An icon path takes the file name from the image URL and puts it under RunDirectory\TP with the
  // extension ".PNG". The day and night icons sit at x 30 and 179.
  EXPECT_EQ(images[0].path, RunDirectory + "\\TP\\duoyun.PNG");
  EXPECT_EQ(images[0].x, 30);
  EXPECT_EQ(images[1].path, RunDirectory + "\\TP\\qing_1.PNG");
  EXPECT_EQ(images[1].x, 179);
  // Not loaded, because the icon fetch from the closed port fails.
  EXPECT_FALSE(images[0].loaded);
}

TEST_F(SectionsTest, TodayWithoutMatchStillDrawsTheFixedParts) {
  DrawTodaySection(Gbk("nothing here"));
  // Without a match, only the fixed parts remain: the degree signs after empty temperatures and
  // the felt label. The region label stays empty.
  const std::vector<Written> expected = {
      {20, 135, "℃"}, {60, 140, "体感 "}, {85, 135, "℃"}, {200, 135, "℃"}};
  EXPECT_EQ(Writes(Form().mainPanel), expected);
  EXPECT_EQ(Form().regionLabel.Get(), "");
}

TEST_F(SectionsTest, InfoTablesWithTheirOwnGuards) {
  // Two tables, each found through its own heading. Sunrise cells lose their spaces, the
  // full-width one included, and run down from y 40 in steps of 20. Life-index rows join their two
  // cells and start at y 135; the one-cell row is not drawn.
  const std::string content =
      "载入中0123456789<table><tr><th>日出日落时间</th></tr><tr><td>日出 "
      "07:12</td><td>日落　17:26</td>"
      "<td>a</td><td>b</td><td>c</td><td>d</td></tr></table><!-- 生活指数 begin "
      "--><table><tr><td>紫外线</td><td>强</td></tr><tr><td>穿衣</td><td>较冷</td></tr><tr><td>"
      "odd</td></tr></table>";
  DrawInfoSection(Gbk(content));
  const std::vector<Written> expected = {
      {10, 40, "日出07:12"}, {10, 60, "日落17:26"}, {10, 80, "a"},         {10, 100, "b"},
      {10, 120, "c"},        {10, 140, "d"},        {10, 135, "紫外线强"}, {10, 155, "穿衣较冷"}};
  EXPECT_EQ(Writes(Form().infoPanel), expected);

  // The sunrise heading within the first 17 bytes leaves its table empty.
  TearDown();
  SetUp();
  DrawInfoSection(Gbk("<td>x</td>日出日落时间<td>y</td></table>"));
  EXPECT_TRUE(Writes(Form().infoPanel).empty());
}

// Builds one forecast day. The parameters named g4 to g12 fill the slots whose indices they carry
// in ForecastDayTexts (see days[0][4] below). Only the day half carries an icon URL.
std::string Day(const std::string& h4, const std::string& g4, const std::string& g6,
                const std::string& g7, const std::string& g9, const std::string& g11,
                const std::string& g12) {
  return "<h4>" + h4 +
         "</h4><h5>白天</h5><i style=\"background:url(/images/yb3/78_78/qing.png)\"></i><ul><li>" +
         g4 + "</li><li class=\"t\">5℃</li><li>" + g6 + "</li><li>" + g7 +
         "</li></ul><h5>夜间</h5><ul><li>" + g9 + "</li><li class=\"t\">-1℃</li><li>" + g11 +
         "</li><li>" + g12 + "</li></ul>";
}

TEST_F(SectionsTest, ForecastColumnsThresholdsAndOnlyTheDaysThatFit) {
  std::string content = "载入中未来";
  content += Day("1日", "晴", "北风", "3级", "晴", "北风", "3级");  // short texts
  content += Day("2日", "多云", "东北风转北", "3-4级", "小雨", "东北风转北", "3-4级");  // long
  content += Day("3日", "晴", "北风", "3级", "阵雪", "北风", "3级");
  content += Day("4日", "晴", "北风", "3级", "晴", "北风", "3级");
  // A fifth day would begin at x 485, beyond the 480-pixel panel: neither drawn nor its icons
  // fetched, and no more for a page that lists a hundred.
  for (int k = 5; k <= 100; ++k)
    content += Day(std::to_string(k) + "日", "晴", "北风", "3级", "晴", "北风", "3级");
  content += "订阅天气短信";
  DrawForecastSection(Gbk(content));

  const auto writes = Writes(Form().forecastPanel);
  // Four headings plus ten texts for each drawn day, and nothing for days 5 to 100.
  ASSERT_EQ(writes.size(), 4u + 4u * 10u);
  // The four headings first.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(writes[k], (Written{5 + 120 * k, 5, std::to_string(k + 1) + "日"}));
  // Day 1 short texts, then day 2 long ones (col 140).
  const std::vector<Written> day1 = {
      {20, 30, "白天"}, {25, 95, "晴"}, {20, 110, "5℃"},  {20, 125, "北风"}, {22, 140, "3级"},
      {75, 30, "夜间"}, {80, 95, "晴"}, {75, 110, "-1℃"}, {75, 125, "北风"}, {77, 140, "3级"}};
  // Long wind and level texts move left of their short positions, and the day-half condition moves
  // from 145 to 140.
  const std::vector<Written> day2 = {
      {140, 30, "白天"},        {140, 95, "多云"},  {140, 110, "5℃"},  {120, 125, "东北风转北"},
      {135, 140, "3-4级"},      {195, 30, "夜间"},  {195, 95, "小雨"}, {195, 110, "-1℃"},
      {180, 125, "东北风转北"}, {190, 140, "3-4级"}};
  EXPECT_EQ(std::vector<Written>(writes.begin() + 4, writes.begin() + 14), day1);
  EXPECT_EQ(std::vector<Written>(writes.begin() + 14, writes.begin() + 24), day2);

  const auto images = OpsOf<DrawImageOp>(Form().forecastPanel);
  ASSERT_EQ(images.size(), 8u);
  // The first column's icons sit at 12 (day) and 68 (night). Later day icons step by 119 and night
  // icons by 120, so the fourth day's are at 369 and 428.
  EXPECT_EQ(images[0].x, 12);
  EXPECT_EQ(images[1].x, 68);
  EXPECT_EQ(images[6].x, 12 + 119 * 3);
  EXPECT_EQ(images[7].x, 68 + 120 * 3);
  EXPECT_EQ(images[0].path, RunDirectory + "\\TP\\qing.PNG");
  // Entries 3 and 5 are the night icons of days 2 and 3; their names carry a _1 suffix.
  EXPECT_EQ(images[3].path, RunDirectory + "\\TP\\xiaoyu_1.PNG");
  EXPECT_EQ(images[5].path, RunDirectory + "\\TP\\xiaoxue_1.PNG");
}

// The day pattern's lazy gaps cross whatever lies between its tags, however long; the engine's
// budget grows with the text, so a long stretch inside a day loses no day.
TEST_F(SectionsTest, ForecastDaysAreFoundAcrossMegabytesOfFiller) {
  std::string filler;
  // About 3 MiB of filler, so a pattern with a fixed backtracking budget would give up.
  while (filler.size() < 3 * 1024 * 1024)
    filler += "<p class=\"ad\"><a href=\"/ad\">filler</a></p>\n";
  const std::string day = Day("2日", "晴", "北风", "3级", "晴", "北风", "3级");
  std::string first = Day("1日", "晴", "北风", "3级", "晴", "北风", "3级");
  // The filler goes inside day 1's day half, before its first list item.
  first.insert(first.find("<li>"), filler);
  const Text content = Gbk("载入中未来" + first + day + day + day + "订阅天气短信");
  const auto start = std::chrono::steady_clock::now();
  const std::vector<ForecastDayTexts> days = ScrapeForecastDays(content);
  // Must finish well within 5 seconds, and all four days must still be found.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_EQ(days.size(), 4u);
  EXPECT_EQ(Utf8(days[0][1]), "1日");
  EXPECT_EQ(Utf8(days[0][4]), "晴");
}

TEST_F(SectionsTest, ForecastMarkersMissingOrOutOfOrderDrawNothing) {
  const std::string day = Day("1日", "晴", "北风", "3级", "晴", "北风", "3级");
  // Only the start marker, only the end marker, and both markers in reverse order: each draws
  // nothing.
  for (const std::string& content :
       {"未来" + day, day + "订阅天气短信", "订阅天气短信未来" + day}) {
    TearDown();
    SetUp();
    DrawForecastSection(Gbk(content));
    EXPECT_TRUE(Form().forecastPanel.Ops().empty());
  }
  // The icon name is the text between the last '/' and the '.', and it is empty when there is no
  // slash.
  EXPECT_EQ(ForecastDayIconName("(/images/yb3/78_78/duoyun."), "duoyun");
  EXPECT_EQ(ForecastDayIconName("no-slash."), "");
}

TEST_F(SectionsTest, EveryCityOfTheSimulatorFillsEverySection) {
  // Checks every city the simulator builds: one line per nearby row up to five, the eight today
  // texts, at least six info texts and two icons per forecast day up to four.
  for (const portal::CityRecord& city : portal::Cities()) {
    SCOPED_TRACE(city.name);
    TearDown();
    SetUp();
    const Text content = ContentSliceOf(portal::BuildCityPage(city));
    DrawNearbySection(content);
    DrawTodaySection(content);
    DrawInfoSection(content);
    DrawForecastSection(content);
    EXPECT_EQ(OpsOf<DrawLineOp>(Form().followedPanel).size(),
              std::min<std::size_t>(city.nearby.size(), 5));
    EXPECT_EQ(Writes(Form().mainPanel).size(), 8u);
    EXPECT_GE(Writes(Form().infoPanel).size(), 6u);
    EXPECT_EQ(OpsOf<DrawImageOp>(Form().forecastPanel).size(),
              2 * std::min<std::size_t>(city.days.size(), 4));
    EXPECT_FALSE(Form().regionLabel.Get().empty());
  }
}

}  // namespace
}  // namespace qc
