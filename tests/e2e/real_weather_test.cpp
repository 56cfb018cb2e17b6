// The program against the portal's real source, fed by the stand-in for the forecast service:
// what the window shows for a city and for a county, and a nearby row querying its place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/probe_runner.h"
#include "portal/mapping/beijing_clock.h"
#include "portal/openmeteo/forecast_json.h"
#include "portal/openmeteo/forecast_request.h"
#include "portal/page/record_pages.h"
#include "portal/places/place_lookup.h"
#include "portal/server/portal_server.h"
#include "portal/sources/open_meteo_source.h"
#include "portal/sources/weather_at.h"
#include "support/forecast_stand_in.h"
#include "support/test_folder.h"

namespace qc::test {
namespace {

using portal::places::Place;

class RealWeather : public ::testing::Test {
 protected:
  RealWeather()
      : source_(portal::MakeOpenMeteoSource(standIn_.BaseUrl(), cache_.path())),
        pages_(*source_),
        portal_(portal::PortalOptions{
            .pages = pages_.AsCityPages()}) {}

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
  std::unique_ptr<portal::RealWeatherSource> source_;
  portal::RecordPages pages_;
  portal::PortalServer portal_;
  ProbeRunner probe_;
};

bool Shows(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

void ExpectWindowShows(const ProbeResult& result, const Place& place,
                       const portal::mapping::PlaceWeather& weather) {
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
  ASSERT_GE(weather.days.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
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

}  // namespace
}  // namespace qc::test
