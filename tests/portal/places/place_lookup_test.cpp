/*
 * Holds FindPlace to the place table. It checks which row each written form reaches: full and
 * short names, pinyin in any case with apostrophes, blanks or hyphens, traditional characters, and
 * names qualified by a province, prefecture or municipality. It also checks which texts reach
 * nothing, from bad UTF-8 to oversized input. Where rows share a name, the tests fix the ranking
 * that picks one, by level, municipality or capital, population and table order. NormalizedQuery
 * must leave every table text unchanged, and QueryName must give each row the shortest text that
 * finds that row again.
 */
#include "portal/places/place_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "portal/places/query_text.h"

namespace qc::portal::places {
namespace {

// An empty prefecture is expected for rows that sit directly under a province or municipality,
// such as 仙桃市 under 湖北.
struct Expected {
  std::string_view name;
  std::string_view province;
  std::string_view prefecture;  // tells namesakes apart
};

struct FindRow {
  const char* rule;
  std::string query;
  Expected expected;
};

// Only the query varies; each row names the exact table row it must reach, by name, province and
// prefecture.
TEST(FindPlace, FindsEachFormPeopleType) {
  const FindRow rows[] = {
      {"full name", "岳阳市", {"岳阳市", "湖南", ""}},
      {"short name", "岳阳", {"岳阳市", "湖南", ""}},
      {"county by full name", "平江县", {"平江县", "湖南", "岳阳"}},
      {"county by short name", "平江", {"平江县", "湖南", "岳阳"}},
      {"capital", "北京", {"北京市", "北京", ""}},
      {"autonomous prefecture by short name", "恩施", {"恩施土家族苗族自治州", "湖北", ""}},
      {"seat city of an autonomous prefecture by full name", "恩施市", {"恩施市", "湖北", "恩施"}},
      {"pinyin", "beijing", {"北京市", "北京", ""}},
      {"pinyin in any ASCII case", "ChangSha", {"长沙市", "湖南", ""}},
      {"pinyin of a polyphonic name", "chongqing", {"重庆市", "重庆", ""}},
      {"pinyin of a polyphonic name", "xiamen", {"厦门市", "福建", ""}},
      {"pinyin of a polyphonic name", "luan", {"六安市", "安徽", ""}},
      {"pinyin of a polyphonic name", "bengbu", {"蚌埠市", "安徽", ""}},
      {"prefecture and full name", "长春朝阳区", {"朝阳区", "吉林", "长春"}},
      {"prefecture and short name", "长春朝阳", {"朝阳区", "吉林", "长春"}},
      {"municipality and district", "北京朝阳区", {"朝阳区", "北京", ""}},
      {"province and a county under the province", "湖北仙桃", {"仙桃市", "湖北", ""}},
      {"province and city", "辽宁朝阳", {"朝阳市", "辽宁", ""}},
      {"shared short name means the higher level", "朝阳", {"朝阳市", "辽宁", ""}},
      {"shared pinyin means the higher level", "chaoyang", {"朝阳市", "辽宁", ""}},
      {"shared full name of one level: larger population, then table order",
       "朝阳区",
       {"朝阳区", "北京", ""}},
      {"ASCII blanks around", " \t岳阳 \r\n", {"岳阳市", "湖南", ""}},
      {"full-width blanks around", "\u3000平江县\u3000", {"平江县", "湖南", "岳阳"}},
      {"special administrative region", "香港", {"香港特别行政区", "香港", ""}},
      {"district of a municipality", "黄浦", {"黄浦区", "上海", ""}},
      {"district of a municipality", "静安", {"静安区", "上海", ""}},
      {"district of a municipality", "渝中", {"渝中区", "重庆", ""}},
      {"district of a municipality", "沙坪坝", {"沙坪坝区", "重庆", ""}},
      {"new area by full name", "滨海新区", {"滨海新区", "天津", ""}},
      {"renamed county", "开州", {"开州区", "重庆", ""}},
      {"prefecture city of islands", "三沙", {"三沙市", "海南", ""}},
      {"Taiwan's capital", "台北", {"台北市", "台湾", ""}},
      {"Taiwan's city", "高雄", {"高雄市", "台湾", ""}},
      {"Taiwan's county", "花莲县", {"花莲县", "台湾", ""}},
      {"traditional characters", "廣州", {"广州市", "广东", ""}},
      {"traditional characters", "臺北", {"台北市", "台湾", ""}},
      {"traditional characters with a qualifier", "臺灣高雄", {"高雄市", "台湾", ""}},
      {"province and a county of a prefecture", "湖南平江", {"平江县", "湖南", "岳阳"}},
      {"full province, prefecture and county names",
       "湖南省岳阳市平江县",
       {"平江县", "湖南", "岳阳"}},
      {"province, blank, county", "湖南 平江", {"平江县", "湖南", "岳阳"}},
      {"municipality and a namesake district", "北京通州", {"通州区", "北京", ""}},
      {"prefecture and a namesake district", "南通通州", {"通州区", "江苏", "南通"}},
      {"municipality and a new area's short name", "上海浦东", {"浦东新区", "上海", ""}},
      {"pinyin with an apostrophe", "xi'an", {"西安市", "陕西", ""}},
      {"pinyin with a typographic apostrophe", "Xi\u2019an", {"西安市", "陕西", ""}},
      {"pinyin with blanks, any case", "Ping Jiang", {"平江县", "湖南", "岳阳"}},
      {"pinyin with a hyphen", "wu-lu-mu-qi", {"乌鲁木齐市", "新疆", ""}},
      {"pinyin qualified by a municipality", "beijing tongzhou", {"通州区", "北京", ""}},
  };
  // SCOPED_TRACE labels every failing assertion below with the row's rule and query.
  for (const FindRow& row : rows) {
    SCOPED_TRACE(std::string(row.rule) + ": " + row.query);
    const Place* place = FindPlace(row.query);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->name, row.expected.name);
    EXPECT_EQ(place->province, row.expected.province);
    // The prefecture is compared even when the expected one is empty, so a row wrongly placed
    // under a prefecture fails here.
    EXPECT_EQ(place->prefecture, row.expected.prefecture);
  }
}

// Every row must give a null pointer, not a namesake or a partial match.
TEST(FindPlace, GivesNothingForWhatNamesNoPlace) {
  const std::pair<const char*, std::string> rows[] = {
      {"empty", ""},
      {"blanks only", " \u3000\t "},
      {"unknown name", "火星"},
      {"known name with extra text", "岳阳市区"},
      {"blank inside a name", "岳 阳"},
      {"qualified by the wrong prefecture", "长沙平江"},
      {"qualifier alone", "湖南"},
      {"qualifier after the name", "平江湖南"},
      {"qualified by another province", "湖北平江"},
      {"pinyin mixed with characters", "xi'an市"},
      {"apostrophes only", "''"},
      {"a long run of qualifiers",
       [] {
         // 吉林 takes six bytes in UTF-8, and the loop adds it only while another copy fits. The
         // text therefore stays within kMaxQueryBytes and is refused for its content, not its
         // length.
         std::string text;
         while (text.size() + 6 <= kMaxQueryBytes)
           text += "吉林";
         return text;
       }()},
      {"embedded NUL", std::string("岳阳\0", 7)},
      {"invalid UTF-8", "\xFF\xFE岳阳"},
      {"truncated character", "岳阳\xE5\xB2"},
      {"overlong encoding of a slash", "\xC0\xAF"},
      {"encoded surrogate", "\xED\xA0\x80"},
      {"huge input", std::string(1 << 20, 'a')},
      {"known name after a huge run of blanks", std::string(1 << 20, ' ') + "岳阳"},
  };
  for (const auto& [rule, query] : rows)
    EXPECT_EQ(FindPlace(query), nullptr) << rule;
}

// Rows whose queries several table rows answer. Each rule names the tie-break that decides the
// row.
TEST(FindPlace, SharedNamesMeanThePlaceMostPeopleMean) {
  const FindRow rows[] = {
      {"a city before a district", "朝阳", {"朝阳市", "辽宁", ""}},
      {"a city before a county", "吉林", {"吉林市", "吉林", ""}},
      {"the more populous city", "suzhou", {"苏州市", "江苏", ""}},
      {"a municipality's district before a prefecture's", "通州", {"通州区", "北京", ""}},
      {"a municipality's district before a prefecture's", "tongzhou", {"通州区", "北京", ""}},
      {"a municipality's district before a prefecture's", "普陀", {"普陀区", "上海", ""}},
      {"a municipality's district before a prefecture's", "宝山", {"宝山区", "上海", ""}},
      {"a municipality's district before a prefecture's", "江北", {"江北区", "重庆", ""}},
      {"a municipality's district before a county", "长宁", {"长宁区", "上海", ""}},
      {"a municipality's new area before a county", "滨海", {"滨海新区", "天津", ""}},
      {"a capital's district before a prefecture's", "铁西", {"铁西区", "辽宁", ""}},
      {"a capital's district before a prefecture's", "市中区", {"市中区", "山东", ""}},
      {"a capital's district before a prefecture's", "青山", {"青山区", "湖北", ""}},
      {"both in capitals: the larger city's", "长安", {"长安区", "陕西", ""}},
      {"both in capitals: the larger city's", "城关", {"城关区", "甘肃", ""}},
      {"both in capitals: the larger city's", "鼓楼", {"鼓楼区", "江苏", ""}},
      {"both in capitals: the larger city's", "白云", {"白云区", "广东", ""}},
      {"both in capitals: the larger city's", "西湖", {"西湖区", "浙江", ""}},
      {"both in capitals: the larger city's", "新城区", {"新城区", "陕西", ""}},
      {"both in capitals: the larger city's", "和平", {"和平区", "天津", ""}},
      {"both in capitals: the larger city's", "朝阳区", {"朝阳区", "北京", ""}},
      {"both in capitals: the more populous place", "安宁", {"安宁市", "云南", "昆明"}},
      {"neither central: the more populous place", "海州", {"海州区", "江苏", "连云港"}},
      {"neither central, no population: the larger city's", "南山", {"南山区", "广东", "深圳"}},
      {"Taiwan's city before its county", "新竹", {"新竹市", "台湾", ""}},
  };
  for (const FindRow& row : rows) {
    SCOPED_TRACE(std::string(row.rule) + ": " + row.query);
    const Place* place = FindPlace(row.query);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->name, row.expected.name);
    EXPECT_EQ(place->province, row.expected.province);
    // Rows with an empty prefecture do not compare it, unlike the test above, because the rule
    // being tested does not depend on it.
    if (!row.expected.prefecture.empty()) {
      EXPECT_EQ(place->prefecture, row.expected.prefecture);
    }
  }
}

TEST(FindPlace, SharedFullNamesNeverMeanALowerLevel) {
  // Every full name of the table that several rows share: the chosen one is of the highest
  // level among them, and one of them.
  std::map<std::string_view, std::vector<const Place*>> byName;
  // Groups every row under its full name. Only names with two or more rows are checked below.
  for (const Place& place : Places())
    byName[place.name].push_back(&place);
  int shared = 0;
  for (const auto& [name, places] : byName) {
    if (places.size() < 2)
      continue;
    ++shared;
    const Place* found = FindPlace(name);
    ASSERT_NE(found, nullptr) << name;
    EXPECT_NE(std::find(places.begin(), places.end(), found), places.end()) << name;
    for (const Place* place : places)
      EXPECT_LE(found->level, place->level) << name;
  }
  // Demands more than 20 shared names, so that the loop above cannot pass by checking nothing.
  EXPECT_GT(shared, 20) << "the table should hold namesakes (朝阳区, 市中区, ...)";
}

TEST(NormalizedQuery, LeavesEveryNameOfTheTableAsItIs) {
  // A traditional character that a name uses itself (乾 of 乾县) must not be rewritten.
  for (const Place& place : Places()) {
    // Name, short name, province and pinyin of every row must all pass normalization unchanged.
    for (std::string_view text : {place.name, place.shortName, place.province, place.pinyin})
      EXPECT_EQ(NormalizedQuery(text), std::string(text));
  }
}

TEST(QueryName, EveryRowRoundTrips) {
  for (const Place& place : Places()) {
    // QueryName's text must lead back to this exact row, not to a namesake.
    const std::string name = QueryName(place);
    EXPECT_EQ(FindPlace(name), &place) << place.name << " (" << place.province << ") as " << name;
  }
}

TEST(QueryName, PrefersTheShortestFormThatRoundTrips) {
  const std::pair<const char*, const char*> rows[] = {
      {"平江县", "平江"},          // short name is unique
      {"恩施市", "恩施市"},        // short name means the prefecture
      {"长春朝阳区", "长春朝阳"},  // full name means Beijing's 朝阳区
  };
  for (const auto& [query, expected] : rows) {
    const Place* place = FindPlace(query);
    ASSERT_NE(place, nullptr) << query;
    EXPECT_EQ(QueryName(*place), expected) << query;
  }
}

}  // namespace
}  // namespace qc::portal::places
