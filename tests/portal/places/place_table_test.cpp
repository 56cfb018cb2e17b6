#include "portal/places/place_table.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>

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
  // The 31 mainland provinces, regions and municipalities, and the two special regions.
  for (const char* province :
       {"北京", "天津", "河北", "山西", "内蒙古", "辽宁", "吉林", "黑龙江", "上海", "江苏", "浙江",
        "安徽", "福建", "江西", "山东", "河南",   "湖北", "湖南", "广东",   "广西", "海南", "重庆",
        "四川", "贵州", "云南", "西藏", "陕西",   "甘肃", "青海", "宁夏",   "新疆", "香港", "澳门"})
    EXPECT_TRUE(provinces.contains(province)) << province;
  EXPECT_EQ(provinces.size(), 33u);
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
