// The real-weather source whole, against the stand-in for the forecast service: what it asks the
// service for, the pages the program reads, a failing or hung service, a person looking up many
// places, and the shown day turning at midnight.
#include "portal/sources/real_weather_source.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <thread>

#include "client_scrape.h"
#include "portal/openmeteo/open_meteo_provider.h"
#include "portal/page/condition_words.h"
#include "portal/page/gbk.h"
#include "portal/page/record_pages.h"
#include "portal/places/place_lookup.h"
#include "portal/sources/place_key.h"
#include "support/forecast_stand_in.h"
#include "support/test_folder.h"

namespace qc::portal {
namespace {

using namespace std::chrono_literals;
using qc::test::ForecastStandIn;
using qc::test::StandInMode;

// 2026-12-13 09:00 in Beijing.
constexpr long long kMorning = 1'797'123'600;

class RealWeatherSourceTest : public ::testing::Test {
 protected:
  // The service answers for the morning the source's clock reads, whatever today's date is.
  RealWeatherSourceTest() { standIn_.SetNow("2026-12-13", "09:00"); }

  // Kept in `folder`; an empty one keeps the forecasts in memory only.
  std::unique_ptr<RealWeatherSource> Source(std::chrono::minutes freshFor,
                                            std::filesystem::path folder) {
    store::StoreOptions options{
        .folder = std::move(folder), .freshFor = freshFor, .firstFetchWait = firstFetchWait_};
    options.clock.monotonic = [this] {
      return std::chrono::steady_clock::time_point(std::chrono::seconds(monotonic_.load()));
    };
    options.clock.wall = [this] {
      return std::chrono::system_clock::time_point(std::chrono::seconds(wall_.load()));
    };
    return std::make_unique<RealWeatherSource>(
        std::make_unique<openmeteo::OpenMeteoProvider>(
            standIn_.BaseUrl(), openmeteo::FetchLimits{.total = fetchLimit_, .connect = 1s}),
        std::move(options));
  }
  std::unique_ptr<RealWeatherSource> Source() { return Source(30min, cache_.path()); }

  ForecastStandIn standIn_;
  qc::test::TemporaryFolder cache_{"real-weather-source"};
  std::atomic<long long> monotonic_{1'000'000};
  std::atomic<long long> wall_{kMorning};
  // A working service gets all the time a loaded machine under a sanitizer may need: what these
  // tests check is which data is served, not how fast. The tests of a failing or hung service
  // set the product's limits, or short ones, themselves.
  std::chrono::milliseconds fetchLimit_ = 30s;
  std::chrono::milliseconds firstFetchWait_ = 30s;
};

int Latitudes(const std::string& target) {
  const std::string latitudes = target.substr(0, target.find("&longitude="));
  return 1 + static_cast<int>(std::count(latitudes.begin(), latitudes.end(), ','));
}

TEST_F(RealWeatherSourceTest, ThePlaceIsAskedForAloneAndItsNeighboursWithFewerVariables) {
  auto source = Source();
  ASSERT_TRUE(source->Record(ToGbk("北京")));
  std::vector<std::string> targets = standIn_.Targets();
  ASSERT_EQ(targets.size(), 2u);
  if (Latitudes(targets[0]) != 1)
    std::swap(targets[0], targets[1]);  // two threads: either may reach the service first
  EXPECT_EQ(Latitudes(targets[0]), 1) << targets[0];
  EXPECT_NE(targets[0].find("&current="), std::string::npos);
  EXPECT_EQ(Latitudes(targets[1]), 5) << targets[1];
  EXPECT_EQ(targets[1].find("&current="), std::string::npos) << targets[1];
  EXPECT_NE(targets[0].find("uv_index"), std::string::npos);
  EXPECT_EQ(targets[1].find("uv_index"), std::string::npos) << targets[1];  // not in a row
  for (const std::string& target : targets) {
    EXPECT_TRUE(target.starts_with("/v1/forecast?latitude=")) << target;
    EXPECT_EQ(target.find("beijing"), std::string::npos);  // coordinates only, never a name
    EXPECT_NE(target.find("timezone=Asia%2FShanghai"), std::string::npos);
  }
  // Fresh for half an hour: the next requests for it, by any of its names, ask nothing more.
  EXPECT_TRUE(source->Record(ToGbk("北京市")));
  EXPECT_TRUE(source->Record(ToGbk("beijing")));
  EXPECT_EQ(standIn_.Requests(), 2);
}

// What the program reads from the page, for places across the table: its title finds the same
// place again, every nearby row queries a place of the same class, every icon it will ask for is
// served, and the credit is in the region line.
TEST_F(RealWeatherSourceTest, EveryKindOfPlaceGetsAPageTheProgramReads) {
  auto source = Source(30min, {});
  RecordPages pages(*source);
  const std::span<const places::Place> table = places::Places();
  std::size_t pagesChecked = 0;
  for (std::size_t i = 0; i < table.size(); i += 29) {
    const places::Place& place = table[i];
    const std::string name = places::QueryName(place);
    std::shared_ptr<const std::string> page = pages.Page(ToGbk(name));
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
    // As a person looks places up: the neighbours' share of the allowance stays unspent.
    monotonic_ += 20;
    wall_ += 20;
  }
  EXPECT_GT(pagesChecked, 100u);
}

TEST_F(RealWeatherSourceTest, AnUnknownNameAsksNothing) {
  auto source = Source();
  for (const std::string& name : {ToGbk("不存在的地方"), std::string(""), std::string("\xFF\xFF"),
                                  std::string(5000, 'a'), ToGbk("北京; rm -rf")})
    EXPECT_FALSE(source->Record(name));
  EXPECT_EQ(standIn_.Requests(), 0);
}

// A restart with a warm disk cache whose data is stale, and a service that fails in every way:
// the page comes at once, from the data as it was, and the service is asked once.
TEST_F(RealWeatherSourceTest, WhenTheServiceFailsTheLastGoodDataIsServedAtOnce) {
  std::shared_ptr<const std::string> good;
  {
    auto first = Source();
    // A stalled fetch holds its thread, and the source's end, this long; a page that waited for
    // it would come no sooner.
    fetchLimit_ = 5s;
    good = RecordPages(*first).Page(ToGbk("岳阳"));
  }
  ASSERT_TRUE(good);
  const StandInMode failures[] = {
      StandInMode::ServerError, StandInMode::TooMany,    StandInMode::BadRequest,
      StandInMode::Garbage,     StandInMode::WrongShape, StandInMode::Nulls,
      StandInMode::Huge,        StandInMode::Cut,        StandInMode::Stall};
  // The cache without the pacing: each restart finds the service not yet failed.
  std::filesystem::remove(cache_.path() / "pacing.txt");
  for (StandInMode mode : failures) {
    standIn_.SetMode(mode);
    const std::filesystem::path folder = cache_.path() / StandInModeName(mode);
    std::filesystem::create_directory(folder);
    for (const auto& entry : std::filesystem::directory_iterator(cache_.path())) {
      if (entry.is_regular_file())
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    }
    auto restarted = Source(0min, folder);
    RecordPages pages(*restarted);
    // A service that accepts and says nothing holds its fetch; the page does not wait for it.
    auto page = std::async(std::launch::async, [&] { return pages.Page(ToGbk("岳阳")); });
    ASSERT_EQ(page.wait_for(2500ms), std::future_status::ready) << static_cast<int>(mode);
    const std::shared_ptr<const std::string> stale = page.get();
    ASSERT_TRUE(stale) << static_cast<int>(mode);
    EXPECT_EQ(*stale, *good) << static_cast<int>(mode);
    // The place, and its neighbours' rows: their data is as old.
    EXPECT_EQ(restarted->Store().RequestsSent(), 2) << static_cast<int>(mode);
  }
  standIn_.SetMode(StandInMode::Normal);
}

TEST_F(RealWeatherSourceTest, TheNextRequestAfterARefreshGetsTheNewData) {
  auto source = Source();
  const auto before = source->Record(ToGbk("岳阳"));
  ASSERT_TRUE(before);
  EXPECT_EQ(source->Record(ToGbk("岳阳")), before);  // the same record while nothing changed
  standIn_.SetNow("2026-12-13", "08:45");
  monotonic_ += 31 * 60;
  wall_ += 31 * 60;
  EXPECT_EQ(source->Record(ToGbk("岳阳"))->updated, before->updated);  // at once, as it was
  std::shared_ptr<const CityRecord> after;
  for (auto until = std::chrono::steady_clock::now() + 10s;
       std::chrono::steady_clock::now() < until;) {
    after = source->Record(ToGbk("岳阳"));
    if (after && after->updated != before->updated)
      break;
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(after);
  EXPECT_EQ(after->updated, "12月13日08:45");
}

TEST_F(RealWeatherSourceTest, APlaceNeverFetchedGivesNoPageWhileTheServiceFails) {
  standIn_.SetMode(StandInMode::ServerError);
  auto source = Source();
  EXPECT_FALSE(source->Record(ToGbk("长沙")));
  standIn_.SetMode(StandInMode::Normal);
  EXPECT_FALSE(source->Record(ToGbk("长沙")));   // backing off, and nothing kept
  EXPECT_EQ(source->Store().RequestsSent(), 2);  // the place and its neighbours, once
}

TEST_F(RealWeatherSourceTest, APlaceNeverFetchedWaitsForAHungServiceNoLongerThanTheLimit) {
  standIn_.SetMode(StandInMode::Stall);
  fetchLimit_ = 6s;
  firstFetchWait_ = store::kFirstFetchWait;
  auto source = Source();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(source->Record(ToGbk("长沙")));
  EXPECT_LT(std::chrono::steady_clock::now() - start, store::kFirstFetchWait + 1s);
  standIn_.SetMode(StandInMode::Normal);
}

TEST_F(RealWeatherSourceTest, ConcurrentRequestsForOnePlaceShareOneFetch) {
  auto source = Source();
  std::vector<std::future<std::shared_ptr<const CityRecord>>> records;
  for (int i = 0; i < 8; ++i)
    records.push_back(
        std::async(std::launch::async, [&] { return source->Record(ToGbk("武汉")); }));
  for (auto& record : records)
    EXPECT_TRUE(record.get());
  EXPECT_EQ(standIn_.Requests(), 2);  // the place, then its neighbours
}

// A person looking up 150 places far apart within an hour, one every 20 s: every one gets its
// page, with the service's free limits kept.
TEST_F(RealWeatherSourceTest, OneHundredAndFiftyPlacesFarApartWithinAnHourAllGetPages) {
  std::vector<const places::Place*> chosen;
  for (const places::Place& place : places::Places()) {
    if (chosen.size() == 150)
      break;
    if (std::all_of(chosen.begin(), chosen.end(), [&](const places::Place* other) {
          return places::DistanceKm(place, *other) > 120;
        }))
      chosen.push_back(&place);
  }
  ASSERT_EQ(chosen.size(), 150u);
  auto source = Source(30min, {});
  int pages = 0;
  for (const places::Place* place : chosen) {
    pages += source->Record(ToGbk(places::QueryName(*place))) ? 1 : 0;
    monotonic_ += 20;
    wall_ += 20;
  }
  EXPECT_EQ(pages, 150);
}

// The page shows the day and hour in Beijing: the same data makes a new record at midnight.
TEST_F(RealWeatherSourceTest, TheRecordChangesWithTheShownDay) {
  wall_ = kMorning + 14 * 3600 + 59 * 60;  // 23:59
  auto source = Source();
  RecordPages pages(*source);
  const auto evening = source->Record(ToGbk("岳阳"));
  ASSERT_TRUE(evening);
  EXPECT_EQ(evening->calendarLine, "2026年12月13日 星期日");
  const auto eveningPage = pages.Page(ToGbk("岳阳"));
  EXPECT_EQ(pages.Page(ToGbk("岳阳")), eveningPage);  // rendered once
  wall_ += 60;
  const auto midnight = source->Record(ToGbk("岳阳"));
  ASSERT_TRUE(midnight);
  EXPECT_NE(midnight, evening);
  EXPECT_EQ(midnight->calendarLine, "2026年12月14日 星期一");
  EXPECT_NE(pages.Page(ToGbk("岳阳")), eveningPage);
}

TEST(PlaceKey, IsASafeFileName) {
  EXPECT_EQ(PlaceKey("yueyang", 29.37, 113.13), "yueyang_29.370_113.130");
  EXPECT_EQ(PlaceKey("../Ha Er/bin", -1.5, 0), "haerbin_-1.500_0.000");
  EXPECT_EQ(PlaceKey(std::string(80, 'a'), NAN, INFINITY), std::string(40, 'a') + "_0.000_0.000");
}

}  // namespace
}  // namespace qc::portal
