#include "portal/places/place_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace qc::portal::places {
namespace {

bool Has(const std::vector<const Place*>& places, std::string_view name) {
  return std::any_of(places.begin(), places.end(),
                     [&](const Place* place) { return place->name == name; });
}

// Distance order is checked on a flat approximation, good enough at these short ranges.
double ApproxKm(const Place& a, const Place& b) {
  const double dx = (a.longitude - b.longitude) * std::cos(a.latitude * 3.14159265 / 180) * 111.2;
  const double dy = (a.latitude - b.latitude) * 111.2;
  return std::sqrt(dx * dx + dy * dy);
}

TEST(NearestPlaces, ForBeijingAreOtherCitiesNotItsDistricts) {
  const Place* beijing = FindPlace("北京");
  ASSERT_NE(beijing, nullptr);
  const auto nearest = NearestPlaces(*beijing, 5);
  ASSERT_EQ(nearest.size(), 5u);
  EXPECT_TRUE(Has(nearest, "天津市"));
  EXPECT_TRUE(Has(nearest, "廊坊市"));
  for (const Place* place : nearest) {
    EXPECT_NE(place->level, PlaceLevel::CountySeat) << place->name;
    EXPECT_NE(place->province, "北京") << place->name;
  }
}

TEST(NearestPlaces, ForACountyAreCountiesNearestFirst) {
  const Place* county = FindPlace("平江县");
  ASSERT_NE(county, nullptr);
  const auto nearest = NearestPlaces(*county, 5);
  ASSERT_EQ(nearest.size(), 5u);
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    EXPECT_EQ(nearest[i]->level, PlaceLevel::CountySeat) << nearest[i]->name;
    EXPECT_NE(nearest[i], county);
    if (i > 0) {
      EXPECT_LE(ApproxKm(*county, *nearest[i - 1]), ApproxKm(*county, *nearest[i]) + 0.5);
    }
  }
  // Its neighbours in the table: 汨罗 to the west, 浏阳 to the south.
  EXPECT_TRUE(Has(nearest, "汨罗市") || Has(nearest, "浏阳市"));
}

TEST(NearestPlaces, LeavesOutPlacesAtTheSamePoint) {
  // The seat city of an autonomous prefecture shares the prefecture row's point; among the
  // counties, another county cannot sit on 恩施市's point either.
  for (const char* name : {"恩施", "恩施市", "岳阳"}) {
    const Place* place = FindPlace(name);
    ASSERT_NE(place, nullptr) << name;
    for (const Place* other : NearestPlaces(*place, 10))
      EXPECT_GT(ApproxKm(*place, *other), 0.9) << name << " / " << other->name;
  }
}

TEST(NearestPlaces, ForTaiwanAreItsOwnCities) {
  const Place* taipei = FindPlace("台北");
  ASSERT_NE(taipei, nullptr);
  const auto nearest = NearestPlaces(*taipei, 5);
  ASSERT_EQ(nearest.size(), 5u);
  EXPECT_TRUE(Has(nearest, "新北市"));
  EXPECT_TRUE(Has(nearest, "基隆市"));
  for (const Place* place : nearest)
    EXPECT_EQ(place->province, "台湾") << place->name;
}

TEST(NearestPlaces, StopsAtTheSizeOfItsClass) {
  const Place* beijing = FindPlace("北京");
  ASSERT_NE(beijing, nullptr);
  EXPECT_TRUE(NearestPlaces(*beijing, 0).empty());
  const auto all = NearestPlaces(*beijing, 1'000'000);
  EXPECT_GT(all.size(), 300u);
  EXPECT_LT(all.size(), 400u);
}

}  // namespace
}  // namespace qc::portal::places
