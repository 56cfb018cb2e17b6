#include "query/icon_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>
#include <variant>

#include "followed/config_file.h"
#include "portal/page/condition_icons.h"
#include "primitives/files.h"
#include "program/form_state.h"
#include "program/globals.h"
#include "query/http_get.h"
#include "query/pinyin_name.h"
#include "query/png_structure.h"
#include "query/query_budget.h"
#include "query/query_city.h"
#include "support/gbk_literal.h"
#include "support/portal_fixture.h"

namespace qc {
namespace {

using test::Gbk;
using test::Utf8;

class IconCacheTest : public test::PortalTest {
 protected:
  void SetUp() override {
    PortalTest::SetUp();
    CreateMissingFiles();
  }
  bool Cached(const std::string& file) { return std::filesystem::exists(Dir() / "TP" / file); }
};

TEST_F(IconCacheTest, DownloadsOnceAndReusesTheFile) {
  const Text path = ResolveIcon("duoyun.", "PNG", "png");
  EXPECT_EQ(path, RunDirectory + "\\TP\\duoyun.PNG");
  EXPECT_TRUE(Cached("duoyun.PNG"));
  EXPECT_EQ(ResolveIcon("duoyun.", "PNG", "png"), path);
  EXPECT_EQ(Portal().IconRequests(), std::vector<std::string>{"duoyun"});
}

TEST_F(IconCacheTest, ZhenxueIsDrawnAsXiaoxue) {
  EXPECT_EQ(PinyinName(Gbk("阵雪")), "zhenxue");
  ResolveIcon(PinyinName(Gbk("阵雪")), "_1.PNG", "_1.png");
  ResolveIcon("zhenxue", ".PNG", ".png");
  EXPECT_TRUE(Cached("xiaoxue_1.PNG"));
  EXPECT_TRUE(Cached("xiaoxue.PNG"));
  EXPECT_EQ(Portal().IconRequests(), (std::vector<std::string>{"xiaoxue_1", "xiaoxue"}));
  for (const char* name : {"zhenxue_1", "Zhenxue", "zhenxue."}) {
    EXPECT_EQ(SubstituteIconName(name), name);
  }
}

// A cached file is never refreshed, so a body that is not a whole icon must never become one.
TEST_F(IconCacheTest, KeepsOnlyWholeIconsThatArrivedWhole) {
  struct Row {
    const char* name;
    bool stored;
  };
  const Row rows[] = {
      {"fault-1000", false},        // a whole PNG, but not above the size limit
      {"fault-1001", true},         // the smallest that is kept
      {"fault-errorpage", false},   // no picture at all
      {"no-such-icon", false},      // the portal's 404 page
      {"fault-iconcut", false},     // fewer bytes than Content-Length
      {"fault-iconreset", false},   // the connection reset part-way
      {"fault-cutpng", false},      // a complete reply holding a cut PNG
      {"fault-hugepng", false},     // a whole PNG far larger than its slot
      {"fault-endlesspng", false},  // a body without end, cut at the icons' cap
      {"fault-noinflate", false},   // whole chunks and checksums around data that does not inflate
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResolveIcon(row.name, ".PNG", ".png");
    EXPECT_EQ(Cached(std::string(row.name) + ".PNG"), row.stored);
  }
  // What was dropped is fetched again at the next use.
  Portal().ClearRequests();
  ResolveIcon("fault-errorpage", ".PNG", ".png");
  ResolveIcon("fault-iconreset", ".PNG", ".png");
  ResolveIcon("fault-1001", ".PNG", ".png");
  EXPECT_EQ(Portal().IconRequests(),
            (std::vector<std::string>{"fault-errorpage", "fault-iconreset"}));
}

TEST(WholePngSize, OnlyAWholePictureHasASize) {
  const auto icon = portal::ConditionIcon("qing.png");
  const Bytes whole(icon.begin(), icon.end());
  ASSERT_TRUE(WholePngSize(whole));
  EXPECT_EQ(WholePngSize(whole)->width, 78u);
  EXPECT_EQ(WholePngSize(whole)->height, 78u);

  struct Row {
    const char* rule;
    std::function<void(Bytes&)> spoil;
    bool whole;
  };
  const auto chunkAt = [&](const char* type) {
    const std::string text(whole.begin(), whole.end());
    return text.find(type) - 4;
  };
  const Row rows[] = {
      {"bytes after IEND are ignored", [](Bytes& b) { b.push_back('x'); }, true},
      {"cut inside the data", [](Bytes& b) { b.resize(b.size() / 2); }, false},
      {"cut before IEND", [](Bytes& b) { b.resize(b.size() - 12); }, false},
      {"cut inside IEND", [](Bytes& b) { b.resize(b.size() - 1); }, false},
      {"a damaged data byte", [&](Bytes& b) { b[chunkAt("IDAT") + 20] ^= 0x01; }, false},
      {"a damaged header", [](Bytes& b) { b[17] ^= 0x01; }, false},
      {"no signature", [](Bytes& b) { b[1] = 'p'; }, false},
      {"a chunk longer than the file", [&](Bytes& b) { b[chunkAt("IDAT")] = 0x7F; }, false},
      {"only the signature", [](Bytes& b) { b.resize(8); }, false},
  };
  for (const Row& row : rows) {
    Bytes bytes = whole;
    row.spoil(bytes);
    EXPECT_EQ(WholePngSize(bytes).has_value(), row.whole) << row.rule;
  }
}

// A portal that stops answering icons costs one time-out per query, not one per icon.
TEST_F(IconCacheTest, AQueryAsksForNoMoreIconsOnceOneTimedOut) {
  HttpLimits limits;
  limits.transferTimeoutSeconds = 1;
  SetHttpLimits(limits);
  Portal().SetStallDelay(std::chrono::seconds(30));
  Portal().SetIconFault(portal::IconFault::Stall);
  const auto start = std::chrono::steady_clock::now();
  QueryCity(Gbk("岳阳"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_EQ(Portal().IconRequests().size(), 1u);
  // The icons' places stay empty; the texts are all drawn.
  EXPECT_GE(test::WrittenTexts(Form().forecastPanel.Ops()).size(), 40u);

  // The next query asks again.
  Portal().SetIconFault(std::nullopt);
  QueryCity(Gbk("岳阳"));
  EXPECT_GT(Portal().IconRequests().size(), 6u);
}

// The page and the icons share one budget: a portal that drips keeps moving past every
// inactivity limit, and only the budget ends the query.
TEST_F(IconCacheTest, ThePageAndItsIconsShareOneTimeBudget) {
  using std::chrono::milliseconds;
  SetQueryBudget(milliseconds(2000));
  Portal().SetSlowDelay(milliseconds(1000));
  Portal().SetDripInterval(milliseconds(100));
  Portal().SetIconFault(portal::IconFault::Drip);
  const auto start = std::chrono::steady_clock::now();
  QueryCity("fault-slow");
  const auto took = std::chrono::steady_clock::now() - start;
  SetQueryBudget(kQueryBudget);
  EXPECT_GE(took, milliseconds(1900));
  EXPECT_LT(took, milliseconds(3500));
  EXPECT_EQ(Utf8(Form().titleLabel.Get()), "fault-slow(测试)");
  EXPECT_EQ(Portal().IconRequests().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(Dir() / "TP"));
}

// A page whose pattern found no icon gives an empty name: there is nothing to ask for, and "TP\PNG"
// is no icon of it.
TEST_F(IconCacheTest, AnEmptyNameAsksForNothing) {
  const auto icon = portal::ConditionIcon("qing.png");
  WriteFile("TP/PNG", std::string(icon.begin(), icon.end()));
  for (const auto& [file, download] :
       {std::pair{"PNG", "png"}, {".PNG", ".png"}, {"_1.PNG", "_1.png"}}) {
    EXPECT_FALSE(FileExists(ResolveIcon("", file, download))) << file;
  }
  EXPECT_TRUE(Portal().Requests().empty());
}

// Besides the bytes that leave the cache folder, the Windows file functions take "<", ">" and
// '"' as wildcards and refuse "|": such a name could find another icon's file.
TEST_F(IconCacheTest, HostileNamesReachNeitherTheNetworkNorTheDisk) {
  for (const char* name : {"../../escape", "a/b", "a\\b", "c:x", "..", "x\x01y", "*", "q?ng",
                           "q<ng", "qing>", "q\"ng", "a|b"}) {
    SCOPED_TRACE(name);
    const Text path = ResolveIcon(name, ".PNG", ".png");
    EXPECT_FALSE(FileExists(path));
  }
  EXPECT_TRUE(Portal().Requests().empty());
  EXPECT_FALSE(std::filesystem::exists(Dir().parent_path() / "escape.PNG"));
}

TEST_F(IconCacheTest, ATpFileMakesEveryStoreFailSilently) {
  std::filesystem::remove_all(Dir() / "TP");
  WriteFile("TP", "in the way");
  const Text path = ResolveIcon("qing.", "PNG", "png");
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(FileBytes("TP"), "in the way");
}

// The icons a panel drew, as (path, whether a picture was loaded).
std::vector<std::pair<Text, bool>> DrawnIcons(const DrawPanel& panel) {
  std::vector<std::pair<Text, bool>> icons;
  for (const PanelOp& op : panel.Ops()) {
    if (const auto* image = std::get_if<DrawImageOp>(&op))
      icons.emplace_back(image->path, image->loaded);
  }
  return icons;
}

// An icon that cannot be stored is drawn from what was downloaded, and a query asks for each
// icon once, however often its page shows it; the next query asks again.
TEST_F(IconCacheTest, AnIconThatCannotBeStoredIsStillDrawnAndFetchedOncePerQuery) {
  std::filesystem::remove_all(Dir() / "TP");
  WriteFile("TP", "in the way");
  QueryCity(Gbk("岳阳"));
  const auto today = DrawnIcons(Form().mainPanel);
  const auto forecast = DrawnIcons(Form().forecastPanel);
  ASSERT_EQ(today.size(), 2u);
  ASSERT_GE(forecast.size(), 8u);
  std::set<Text> paths;
  for (const auto& [path, loaded] : today) {
    EXPECT_TRUE(loaded) << path;
    paths.insert(path);
  }
  for (const auto& [path, loaded] : forecast) {
    EXPECT_TRUE(loaded) << path;
    paths.insert(path);
  }
  ASSERT_LT(paths.size(), today.size() + forecast.size()) << "no icon is shown twice";
  const std::vector<std::string> asked = Portal().IconRequests();
  EXPECT_EQ(asked.size(), paths.size());
  EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), asked.size());
  EXPECT_EQ(FileBytes("TP"), "in the way");

  Portal().ClearRequests();
  QueryCity(Gbk("岳阳"));
  EXPECT_EQ(Portal().IconRequests().size(), paths.size());
}

TEST(PinyinName, WritesConditionTextsInPinyin) {
  struct Row {
    const char* text;
    const char* name;
  };
  const Row rows[] = {{"多云", "duoyun"}, {"小雨3", "xiaoyu3"},    {"a晴-b", "aqing-b"},
                      {"", ""},           {"雷阵雨", "leizhenyu"}, {"特大暴雨", "tedabaoyu"}};
  for (const Row& row : rows)
    EXPECT_EQ(PinyinName(Gbk(row.text)), row.name) << row.text;
  // A character without a reading keeps its own bytes; a lone lead byte at the end too.
  EXPECT_EQ(PinyinName(Gbk("亻晴")), Gbk("亻") + "qing");
  EXPECT_EQ(PinyinName("\xC7"), "\xC7");
}

}  // namespace
}  // namespace qc
