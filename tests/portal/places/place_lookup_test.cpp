#include "portal/places/place_lookup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace qc::portal::places {
namespace {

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
  };
  for (const FindRow& row : rows) {
    SCOPED_TRACE(std::string(row.rule) + ": " + row.query);
    const Place* place = FindPlace(row.query);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->name, row.expected.name);
    EXPECT_EQ(place->province, row.expected.province);
    EXPECT_EQ(place->prefecture, row.expected.prefecture);
  }
}

TEST(FindPlace, GivesNothingForWhatNamesNoPlace) {
  const std::pair<const char*, std::string> rows[] = {
      {"empty", ""},
      {"blanks only", " \u3000\t "},
      {"unknown name", "火星"},
      {"known name with extra text", "岳阳市区"},
      {"blank inside a name", "岳 阳"},
      {"qualified by the wrong prefecture", "长沙平江"},
      {"province qualifier on a county that has a prefecture", "湖南平江"},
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

TEST(FindPlace, SharedFullNamesMeanTheHighestLevelThenLargestThenFirstRow) {
  // Every full name of the table that several rows share, checked against the rule directly.
  std::map<std::string_view, std::vector<const Place*>> byName;
  for (const Place& place : Places())
    byName[place.name].push_back(&place);
  int shared = 0;
  for (const auto& [name, places] : byName) {
    if (places.size() < 2)
      continue;
    ++shared;
    const Place* best = places.front();
    for (const Place* place : places) {
      if (place->level < best->level ||
          (place->level == best->level && place->population > best->population))
        best = place;
    }
    EXPECT_EQ(FindPlace(name), best) << name;
  }
  EXPECT_GT(shared, 20) << "the table should hold namesakes (朝阳区, 市中区, ...)";
}

TEST(QueryName, EveryRowRoundTrips) {
  for (const Place& place : Places()) {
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
