// The program against the portal's real source, fed by the stand-in for the forecast service:
// what the window shows for a city and for a county, a nearby row querying its place, snow rows
// in winter, and old data served while the service hangs or fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "e2e/drawn_pictures.h"
#include "e2e/probe_runner.h"
#include "portal/mapping/beijing_clock.h"
#include "portal/mapping/calendar_text.h"
#include "portal/mapping/civil_time.h"
#include "portal/openmeteo/forecast_json.h"
#include "portal/openmeteo/forecast_request.h"
#include "portal/openmeteo/open_meteo_provider.h"
#include "portal/page/gbk.h"
#include "portal/page/record_pages.h"
#include "portal/places/place_lookup.h"
#include "portal/server/portal_server.h"
#include "portal/sources/real_weather_source.h"
#include "portal/sources/weather_at.h"
#include "support/forecast_stand_in.h"
#include "support/gbk_literal.h"
#include "support/test_folder.h"

namespace qc::test {
namespace {

using portal::places::Place;

using std::chrono::hours;

class RealWeather : public ::testing::Test {
 protected:
  RealWeather()
      : source_(std::make_unique<portal::RealWeatherSource>(
            std::make_unique<portal::openmeteo::OpenMeteoProvider>(standIn_.BaseUrl()),
            portal::store::StoreOptions{
                .folder = cache_.path(),
                .clock = {
                    .monotonic =
                        [this] { return std::chrono::steady_clock::now() + ahead_.load(); },
                    .wall =
                        [this] { return std::chrono::system_clock::now() + wallShift_.load(); }}})),
        pages_(*source_),
        portal_(portal::PortalOptions{.pages = pages_.AsCityPages()}) {}
  // A request the store left hanging on a stalled stand-in ends now, not at its transfer limit.
  ~RealWeather() override { standIn_.SetMode(StandInMode::Normal); }

  // The window's page is cut at the hour the portal is asked, what a test expects at the hour it
  // computes it. A test that would begin in the last two minutes of an hour waits for the next,
  // so that both fall in one hour (and one day): Beijing's hours turn with UTC's.
  void SetUp() override {
    const auto intoHour = std::chrono::system_clock::now().time_since_epoch() % hours(1);
    if (intoHour > std::chrono::minutes(58))
      std::this_thread::sleep_for(hours(1) - intoHour + std::chrono::seconds(1));
  }

  // The portal fetches the place and its neighbours `age` ago, as the service answered then, and
  // the clocks move on to now: its data is that old, as if kept from an earlier run.
  void FetchedAgo(const std::string& city, hours age) {
    const portal::mapping::CivilTime then =
        portal::mapping::BeijingTimeAt(std::chrono::system_clock::now() - age);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d", then.hour, then.minute / 15 * 15);
    standIn_.SetNow(portal::mapping::DateText(then.date), clock);
    wallShift_ = -age;
    ASSERT_NE(source_->Record(portal::ToGbk(city)), nullptr);
    wallShift_ = hours(0);
    ahead_ = age;
  }

  // Whether the stand-in has been asked more than `count` times, waiting up to 10 s for it.
  bool AskedMoreThan(int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (standIn_.Requests() <= count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return standIn_.Requests() > count;
  }

  // The program starts up on this city, as after a run that ended on it.
  void StartsOn(const std::string& city) {
    std::ofstream(probe_.RunDir() / "Configuration.ini", std::ios::binary)
        << Gbk("[关注数]\r\nA=1\r\n[最近关注]\r\n1=" + city + "\r\n");
  }

  // What the mapping makes of the stand-in's answer for this place: what the window must show.
  portal::mapping::PlaceWeather Expected(const Place& place) {
    const std::string body = standIn_.ForecastBody({place.latitude}, {place.longitude},
                                                   portal::openmeteo::kForecastDays);
    auto answers = portal::openmeteo::ParseForecastBody(body, 1);
    EXPECT_TRUE(answers);
    auto weather = portal::WeatherAt(answers->at(0).series, portal::mapping::BeijingNow());
    EXPECT_TRUE(weather);
    return *weather;
  }

  ForecastStandIn standIn_;
  TemporaryFolder cache_{"real-weather-cache"};
  // How far the store's monotonic clock runs ahead of the real one, and its wall clock off it.
  std::atomic<std::chrono::steady_clock::duration> ahead_{};
  std::atomic<std::chrono::system_clock::duration> wallShift_{};
  std::unique_ptr<portal::RealWeatherSource> source_;
  portal::RecordPages pages_;
  portal::PortalServer portal_;
  ProbeRunner probe_;
};

bool Shows(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// comingDays: how many of the four coming days the data still covers.
void ExpectWindowShows(const ProbeResult& result, const Place& place,
                       const portal::mapping::PlaceWeather& weather, std::size_t comingDays = 4) {
  const std::string name = portal::places::QueryName(place);
  EXPECT_EQ(result.final["title_label"].toString().toStdString(),
            name + "(" + std::string(place.province) + ")");
  EXPECT_EQ(result.final["region_label"].toString().toStdString(),
            std::string(place.province) + " " + name + " " + weather.updated +
                "更新 数据来源 Open-Meteo");

  const auto today = PanelTexts(result.final, "画板_主", 2);
  for (const std::string& text :
       {weather.today.temperature + "℃", weather.felt + "℃", weather.today.wind,
        weather.humidityNow, weather.tonight.temperature + "℃", weather.tonight.wind,
        weather.tonight.humidity})
    EXPECT_TRUE(Shows(today, text)) << text;

  const auto info = PanelTexts(result.final, "画板_信息");
  for (const std::string& text :
       {"日出" + weather.sunrise, "日落" + weather.sunset, "昼长" + weather.dayLength,
        "穿衣" + weather.livingIndex[0], "紫外线" + weather.livingIndex[1],
        "洗车" + weather.livingIndex[2], "感冒" + weather.livingIndex[3]})
    EXPECT_TRUE(Shows(info, text)) << text;

  const auto days = PanelTexts(result.final, "画板_未来");
  ASSERT_GE(weather.days.size(), comingDays);
  for (std::size_t k = 0; k < comingDays; ++k) {
    EXPECT_EQ(days.at(k), weather.days[k].heading);
    EXPECT_TRUE(Shows(days, weather.days[k].day.condition)) << k;
    EXPECT_TRUE(Shows(days, weather.days[k].night.temperature + "℃")) << k;
  }

  // The five nearest places of its own class, in order, each a row that queries it.
  const auto citySlots = Strings(result.final, "city_slots");
  const auto nearest = portal::places::NearestPlaces(place, 5);
  ASSERT_EQ(nearest.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(citySlots.at(6 + i), portal::places::QueryName(*nearest[i]));
  for (const std::string& condition : Strings(result.final, "nearby_conditions"))
    EXPECT_EQ(condition.find("转转"), std::string::npos);
}

TEST_F(RealWeather, TheWindowShowsACityAndItsNeighbouringCities) {
  const Place& beijing = *portal::places::FindPlace("北京");
  const ProbeResult result = probe_.Run({"type=北京", "key=enter"}, portal_.Host());
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_THAT(QueryCities(result.final), ::testing::ElementsAre("岳阳", "北京"));
  ExpectWindowShows(result, beijing, Expected(beijing));
  const auto citySlots = Strings(result.final, "city_slots");
  EXPECT_TRUE(Shows(citySlots, "天津"));
  EXPECT_TRUE(Shows(citySlots, "廊坊"));
}

TEST_F(RealWeather, TheWindowShowsACountyAndItsNeighbouringCounties) {
  const Place& county = *portal::places::FindPlace("平江县");
  const ProbeResult result = probe_.Run({"type=平江县", "key=enter"}, portal_.Host());
  ASSERT_EQ(result.exitCode, 0);
  ExpectWindowShows(result, county, Expected(county));
  for (const Place* neighbour : portal::places::NearestPlaces(county, 5))
    EXPECT_EQ(neighbour->level, portal::places::PlaceLevel::CountySeat);
}

TEST_F(RealWeather, ANearbyRowQueriesItsPlaceAndTheRecentListKeepsAFindableName) {
  const ProbeResult result = probe_.Run({"type=北京", "key=enter", "press=50,220"}, portal_.Host());
  ASSERT_EQ(result.exitCode, 0);
  const std::string first = portal::places::QueryName(
      *portal::places::NearestPlaces(*portal::places::FindPlace("北京"), 1).at(0));
  EXPECT_THAT(QueryCities(result.final), ::testing::ElementsAre("岳阳", "北京", first));
  EXPECT_EQ(result.final["title_label"].toString().toStdString().rfind(first + "(", 0), 0u);
  // The recent list holds the name the title gave, which finds the same place at the next start.
  EXPECT_EQ(Strings(result.final, "city_slots").at(2), first);
}

TEST_F(RealWeather, AnUnknownPlaceChangesNothingButTheSearchBox) {
  const ProbeResult result = probe_.Run({"type=亚特兰蒂斯", "key=enter"}, portal_.Host());
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.final["title_label"].toString().toStdString(), "岳阳(湖南)");
  EXPECT_EQ(result.final["search_text"].toString(), "");
}

// Whether a strip picture shows this word's weather, for the words of snow and fog.
bool PictureFits(const std::string& word, int picture) {
  if (word == "雨夹雪")
    return picture == 22 || picture == 23;
  if (word.find("雪") != std::string::npos)
    return picture >= 45 && picture <= 52;
  if (word.find("雾") != std::string::npos)
    return picture >= 30 && picture <= 35;
  return picture != -1;
}

// In winter the north's rain falls as snow: every nearby row of 北京 that names snow draws
// snowflakes (never the sun and moon of a word the window does not know), and fog draws fog.
// Rows read "A转B": the day picture of A, then the night picture of B.
TEST_F(RealWeather, AWinterPageDrawsSnowInEverySnowingRow) {
  standIn_.SetWinter(true);
  const ProbeResult result = probe_.Run({"type=北京", "key=enter", "strip"}, portal_.Host());
  ASSERT_EQ(result.exitCode, 0);
  ASSERT_EQ(result.final["title_label"].toString().toStdString(), "北京(北京)");
  EXPECT_FALSE(PanelTexts(result.final, "画板_主", 2).empty());

  const std::vector<std::string> rows = Strings(result.final, "nearby_conditions");
  const std::vector<int> drawn = DrawnStripPictures(probe_, result, "画板_关注");
  std::vector<std::string> shown;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(shown),
               [](const std::string& row) { return !row.empty(); });
  ASSERT_EQ(shown.size(), 5u);
  ASSERT_EQ(drawn.size(), 2 * shown.size());
  int snowing = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const std::string& row = shown[i];
    const std::size_t turn = row.find("转");
    const std::string first = row.substr(0, turn);
    const std::string second = turn == std::string::npos ? first : row.substr(turn + 3);
    EXPECT_TRUE(PictureFits(first, drawn[2 * i])) << row << ": " << drawn[2 * i];
    EXPECT_TRUE(PictureFits(second, drawn[2 * i + 1])) << row << ": " << drawn[2 * i + 1];
    snowing += row.find("雪") != std::string::npos ? 1 : 0;
  }
  // The stand-in's winter gives most of 北京's neighbours snow; a page without any tests nothing.
  EXPECT_GE(snowing, 3) << ::testing::PrintToString(shown);
}

// The service takes the connection and says nothing, and the portal holds 北京 from two hours
// ago: the start-up query shows it from the old data, before the program gives up on a silent
// portal, and it is the only query.
TEST_F(RealWeather, AHungServiceWithAnOldCacheStillShowsTheStartUpCity) {
  FetchedAgo("北京", hours(2));
  const int asked = standIn_.Requests();
  standIn_.SetMode(StandInMode::Stall);
  StartsOn("北京");
  const ProbeResult result = probe_.Run({}, portal_.Host());
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_THAT(QueryCities(result.final), ::testing::ElementsAre("北京"));
  EXPECT_EQ(result.final["title_label"].toString().toStdString(), "北京(北京)");
  EXPECT_FALSE(PanelTexts(result.final, "画板_未来").empty());
  EXPECT_TRUE(AskedMoreThan(asked)) << "the old data was not refreshed";
}

// Data fetched two days ago, served while the service fails: the window shows today's half-days
// and coming days from tomorrow, cut from the old series, under the data's own time.
TEST_F(RealWeather, TwoDayOldDataShowsTodayAndDaysFromTomorrow) {
  FetchedAgo("北京", hours(48));
  const int asked = standIn_.Requests();
  standIn_.SetMode(StandInMode::ServerError);
  const Place& beijing = *portal::places::FindPlace("北京");
  const portal::mapping::PlaceWeather weather = Expected(beijing);
  const ProbeResult result = probe_.Run({"type=北京", "key=enter"}, portal_.Host());
  ASSERT_EQ(result.exitCode, 0);
  // Six days fetched two days ago cover today and three days after it.
  ExpectWindowShows(result, beijing, weather, 3);
  EXPECT_TRUE(AskedMoreThan(asked)) << "the old data was not refreshed";

  const portal::mapping::CivilDate today = portal::mapping::BeijingNow().date;
  const auto days = PanelTexts(result.final, "画板_未来");
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(days.at(k), portal::mapping::DayHeading(portal::mapping::DateOfDayNumber(
                              portal::mapping::DayNumber(today) + 1 + k)));
  const portal::mapping::CivilDate fetched =
      portal::mapping::DateOfDayNumber(portal::mapping::DayNumber(today) - 2);
  EXPECT_EQ(weather.updated.rfind(
                std::to_string(fetched.month) + "月" + std::to_string(fetched.day) + "日", 0),
            0u)
      << weather.updated;
}

}  // namespace
}  // namespace qc::test
