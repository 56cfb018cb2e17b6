#include "portal/places/place_table.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

namespace qc::portal::places {
namespace {

// Whether glibc's GBK converter takes the whole text: the program sends every name as GBK.
bool EncodableInGbk(std::string_view utf8) {
  const iconv_t converter = iconv_open("GBK", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1))
    return false;
  std::string in(utf8);
  std::string out(in.size() * 2 + 4, '\0');
  char* inPointer = in.data();
  char* outPointer = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  return result != static_cast<std::size_t>(-1) && inLeft == 0;
}

TEST(PlaceTable, HoldsSeveralThousandPlacesInEveryProvince) {
  EXPECT_GT(Places().size(), 3000u);
  std::set<std::string_view> provinces;
  for (const Place& place : Places())
    provinces.insert(place.province);
  // The 31 mainland provinces, regions and municipalities, the two special regions and Taiwan.
  for (const char* province :
       {"北京", "天津", "河北", "山西", "内蒙古", "辽宁", "吉林", "黑龙江", "上海",
        "江苏", "浙江", "安徽", "福建", "江西",   "山东", "河南", "湖北",   "湖南",
        "广东", "广西", "海南", "重庆", "四川",   "贵州", "云南", "西藏",   "陕西",
        "甘肃", "青海", "宁夏", "新疆", "香港",   "澳门", "台湾"})
    EXPECT_TRUE(provinces.contains(province)) << province;
  EXPECT_EQ(provinces.size(), 34u);
}

const Place* Named(std::string_view name, std::string_view province) {
  for (const Place& place : Places()) {
    if (place.name == name && place.province == province)
      return &place;
  }
  return nullptr;
}

double ApproxKm(const Place& a, const Place& b) {
  const double dx = (a.longitude - b.longitude) * std::cos(a.latitude * 3.14159265 / 180) * 111.2;
  const double dy = (a.latitude - b.latitude) * 111.2;
  return std::sqrt(dx * dx + dy * dy);
}

TEST(PlaceTable, PlacesCitiesAtTheirSeats) {
  // 那曲市 once sat on 嘉黎县's point, 147 km from its seat district 色尼区 (the former 那曲县).
  const std::tuple<const char*, const char*, const char*, double> rows[] = {
      {"那曲市", "色尼区", "西藏", 5},
      {"沧州市", "运河区", "河北", 15},   // 沧州's districts are placed by their outlines
      {"三沙市", "西沙群岛", "海南", 1},  // the islands take their city's point
      {"高雄市", "台南市", "台湾", 60},
  };
  for (const auto& [city, seat, province, km] : rows) {
    const Place* a = Named(city, province);
    const Place* b = Named(seat, province);
    ASSERT_NE(a, nullptr) << city;
    ASSERT_NE(b, nullptr) << seat;
    EXPECT_LT(ApproxKm(*a, *b), km) << city << " / " << seat;
  }
}

TEST(PlaceTable, TaiwansCitiesAndCountiesAreCityRows) {
  int rows = 0;
  for (const Place& place : Places()) {
    if (place.province != "台湾")
      continue;
    ++rows;
    EXPECT_NE(place.level, PlaceLevel::CountySeat) << place.name;
    EXPECT_EQ(place.level == PlaceLevel::ProvinceSeat, place.name == "台北市") << place.name;
  }
  // Six special municipalities, three cities and eleven counties; 金门 and 连江 are 福建's.
  EXPECT_EQ(rows, 20);
}

TEST(PlaceTable, EveryRowIsWellFormed) {
  const auto rows = Places();
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                          [](const Place& p) { return p.level == PlaceLevel::Capital; }),
            1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Place& place = rows[i];
    SCOPED_TRACE(std::string(place.name));
    // China's bounding box, with the South China Sea islands.
    EXPECT_GE(place.latitude, 3.0);
    EXPECT_LE(place.latitude, 54.0);
    EXPECT_GE(place.longitude, 73.0);
    EXPECT_LE(place.longitude, 136.0);
    for (std::string_view text : {place.name, place.shortName, place.province, place.prefecture})
      EXPECT_TRUE(EncodableInGbk(text)) << text;
    EXPECT_FALSE(place.shortName.empty());
    EXPECT_TRUE(place.name.starts_with(place.shortName));
    EXPECT_FALSE(place.pinyin.empty());
    EXPECT_TRUE(std::all_of(place.pinyin.begin(), place.pinyin.end(), [](char c) {
      return c >= 'a' && c <= 'z';
    })) << place.pinyin;
    if (place.level != PlaceLevel::CountySeat) {
      EXPECT_TRUE(place.prefecture.empty());
    }
    if (i > 0) {
      EXPECT_LE(rows[i - 1].level, place.level) << "higher levels come first";
    }
  }
}

}  // namespace
}  // namespace qc::portal::places
