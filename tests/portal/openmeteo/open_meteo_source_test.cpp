#include "portal/openmeteo/open_meteo_source.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "client_scrape.h"
#include "portal/page/condition_words.h"
#include "portal/page/gbk.h"
#include "portal/places/place_lookup.h"
#include "support/forecast_stand_in.h"
#include "support/test_folder.h"

namespace qc::portal::openmeteo {
namespace {

using namespace std::chrono_literals;
using qc::test::ForecastStandIn;
using qc::test::StandInMode;

class OpenMeteoSourceTest : public ::testing::Test {
 protected:
  // The total limit is wide by default: a sanitizer build on a busy machine takes seconds for
  // what is a moment here, and only the tests of a failing service need it short.
  SourceOptions Options(std::chrono::minutes freshFor = std::chrono::minutes(30),
                        std::chrono::seconds total = 30s) {
    SourceOptions options;
    options.apiBase = standIn_.BaseUrl();
    options.cacheFolder = cache_;
    options.freshFor = freshFor;
    options.fetch.total = total;
    options.fetch.connect = 1s;
    options.ceilings = {.perHour = 100000, .perDay = 100000};
    return options;
  }

  ForecastStandIn standIn_;
  std::filesystem::path cache_ = qc::test::FreshFolder("open-meteo-cache");
};

TEST_F(OpenMeteoSourceTest, APlaceAndItsNeighboursComeFromOneRequestWithCoordinatesOnly) {
  OpenMeteoSource source(Options());
  std::optional<std::string> page = source.Page(ToGbk("北京"));
  ASSERT_TRUE(page);
  ASSERT_EQ(standIn_.Requests(), 1);
  const std::string target = standIn_.Targets().at(0);
  EXPECT_TRUE(target.starts_with("/v1/forecast?latitude=")) << target;
  // Six places, and no name: the service learns coordinates only.
  const std::string latitudes = target.substr(0, target.find("&longitude="));
  EXPECT_EQ(std::count(latitudes.begin(), latitudes.end(), ','), 5) << target;
  EXPECT_EQ(target.find("beijing"), std::string::npos);
  EXPECT_NE(target.find("timezone=Asia%2FShanghai"), std::string::npos);

  // Fresh for half an hour: the next requests for it and for a neighbour ask nothing more.
  EXPECT_TRUE(source.Page(ToGbk("北京市")));
  EXPECT_TRUE(source.Page(ToGbk("beijing")));
  EXPECT_EQ(standIn_.Requests(), 1);
}

// What the program reads from the page, for places across the table: its title finds the same
// place again, every nearby row queries a place of the same class, every icon it will ask for is
// served, and the credit is in the region line.
TEST_F(OpenMeteoSourceTest, EveryKindOfPlaceGetsAPageTheProgramReads) {
  OpenMeteoSource source(Options());
  const std::span<const places::Place> table = places::Places();
  std::size_t pagesChecked = 0;
  for (std::size_t i = 0; i < table.size(); i += 29) {
    const places::Place& place = table[i];
    const std::string name = places::QueryName(place);
    std::optional<std::string> page = source.Page(ToGbk(name));
    ASSERT_TRUE(page) << name;
    const portal::test::ScrapedPage scraped = test::Scrape(*page);
    ASSERT_TRUE(scraped.accepted) << name;
    EXPECT_EQ(places::FindPlace(portal::test::Utf8(portal::test::RecordedName(scraped.title))),
              &place)
        << name;
    EXPECT_EQ(portal::test::Utf8(scraped.title),
              "\"" + name + "(" + std::string(place.province) + ")\"");
    EXPECT_EQ(scraped.nearby.size(), 5u) << name;
    for (const portal::test::Groups& row : scraped.nearby) {
      const places::Place* neighbour = places::FindPlace(portal::test::Utf8(row[1]));
      ASSERT_NE(neighbour, nullptr) << portal::test::Utf8(row[1]);
      EXPECT_NE(neighbour, &place);
      EXPECT_EQ(neighbour->level == places::PlaceLevel::CountySeat,
                place.level == places::PlaceLevel::CountySeat);
    }
    ASSERT_EQ(scraped.region.size(), 4u) << name;
    EXPECT_NE(portal::test::Utf8(scraped.region[3]).find("数据来源 Open-Meteo"), std::string::npos);
    EXPECT_EQ(scraped.days.size(), 4u) << name;
    EXPECT_EQ(scraped.livingIndex.size(), 4u) << name;
    for (const std::string& icon : portal::test::IconRequestsFor(scraped)) {
      const std::string base = icon.ends_with("_1") ? icon.substr(0, icon.size() - 2) : icon;
      const auto& served = ServedIconNames();
      EXPECT_NE(std::find(served.begin(), served.end(), base), served.end()) << name << " " << icon;
    }
    ++pagesChecked;
  }
  EXPECT_GT(pagesChecked, 100u);
}

TEST_F(OpenMeteoSourceTest, AnUnknownNameAsksNothing) {
  OpenMeteoSource source(Options());
  for (const std::string& name : {ToGbk("不存在的地方"), std::string(""), std::string("\xFF\xFF"),
                                  std::string(5000, 'a'), ToGbk("北京; rm -rf")})
    EXPECT_FALSE(source.Page(name));
  EXPECT_EQ(standIn_.Requests(), 0);
}

TEST_F(OpenMeteoSourceTest, WhenTheServiceFailsTheLastGoodDataIsServedAsItWas) {
  const std::optional<std::string> good = OpenMeteoSource(Options()).Page(ToGbk("岳阳"));
  ASSERT_TRUE(good);
  const StandInMode failures[] = {
      StandInMode::ServerError, StandInMode::TooMany,    StandInMode::BadRequest,
      StandInMode::Garbage,     StandInMode::WrongShape, StandInMode::Nulls,
      StandInMode::Huge,        StandInMode::Cut,        StandInMode::Stall};
  for (StandInMode mode : failures) {
    standIn_.SetMode(mode);
    // A new source over the same folder: a restart with a warm disk cache, whose data is stale.
    OpenMeteoSource restarted(Options(std::chrono::minutes(0), 2s));
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::string> page = restarted.Page(ToGbk("岳阳"));
    // Within the 2 s limit, with headroom, and far from the minute a stalled service would take.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s) << static_cast<int>(mode);
    EXPECT_EQ(restarted.RequestsSent(), 1) << static_cast<int>(mode);
    ASSERT_TRUE(page) << static_cast<int>(mode);
    EXPECT_EQ(*page, *good) << static_cast<int>(mode);
    // After a failure the service is left alone for a while: the stale page comes at once.
    EXPECT_TRUE(restarted.Page(ToGbk("岳阳")));
    EXPECT_EQ(restarted.RequestsSent(), 1) << static_cast<int>(mode);
  }
}

TEST_F(OpenMeteoSourceTest, APlaceNeverFetchedGivesNoPageWhileTheServiceFails) {
  standIn_.SetMode(StandInMode::ServerError);
  OpenMeteoSource source(Options());
  EXPECT_FALSE(source.Page(ToGbk("长沙")));
  standIn_.SetMode(StandInMode::Normal);
  EXPECT_FALSE(source.Page(ToGbk("长沙")));  // backing off, and nothing kept
  EXPECT_EQ(source.RequestsSent(), 1);
}

TEST_F(OpenMeteoSourceTest, ConcurrentRequestsForOnePlaceShareOneFetch) {
  OpenMeteoSource source(Options());
  std::vector<std::future<std::optional<std::string>>> pages;
  for (int i = 0; i < 8; ++i)
    pages.push_back(std::async(std::launch::async, [&] { return source.Page(ToGbk("武汉")); }));
  for (auto& page : pages)
    EXPECT_TRUE(page.get());
  EXPECT_EQ(standIn_.Requests(), 1);
}

}  // namespace
}  // namespace qc::portal::openmeteo
