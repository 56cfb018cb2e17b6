#include "query/condition_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "portal/mapping/half_day_condition.h"
#include "portal/page/condition_words.h"
#include "query/condition_number.h"
#include "support/gbk_literal.h"

namespace qc {
namespace {

using test::Gbk;

TEST(ConditionPictures, WordsOutsideTheListGetTheirWeathersPictures) {
  struct Row {
    const char* rule;
    const char* condition;
    int day;
    int night;
  };
  const Row rows[] = {
      {"light snow: one flake", "小雪", 45, 46},
      {"moderate snow: two flakes", "中雪", 47, 48},
      {"heavy snow: three flakes", "大雪", 49, 50},
      {"snowstorm: many flakes", "暴雪", 51, 52},
      {"heavier snowstorms too", "大暴雪", 51, 52},
      {"the heaviest snowstorm too", "特大暴雪", 51, 52},
      {"snow showers: a snow pair", "阵雪", 45, 46},
      {"sleet as forecasts spell it", "雨夹雪", 22, 23},
      {"mist: one band", "轻雾", 30, 31},
      {"fog: one band", "雾", 30, 31},
      {"the lightest fog grade: one band", "大雾", 30, 31},
      {"dense fog: two bands", "浓雾", 32, 33},
      {"very dense fog: three bands", "强浓雾", 34, 35},
      {"extremely dense fog: three bands", "特强浓雾", 34, 35},
      {"haze", "霾", 36, 37},
      {"graded haze", "重度霾", 36, 37},
      {"blowing sand: short arrow", "扬沙", 38, 39},
      {"sandstorm: long arrow", "沙尘暴", 40, 41},
      {"severe sandstorm: no night twin", "强沙尘暴", 44, 44},
      {"floating dust: no night twin", "浮尘", 53, 53},
      {"heavy rain: between 中雨 and 暴雨", "大雨", 12, 13},
      {"thunderstorm with hail", "雷阵雨伴有冰雹", 24, 25},
      {"A到B is drawn as B", "小到中雨", 10, 11},
      {"A到B of snow", "中到大雪", 49, 50},
      {"A到B ending in a list word", "大到暴雨", 12, 13},
      {"a spelling no row names falls to its family", "零星小雨", 6, 7},
      {"thunder without rain gets the lightning", "雷暴", 18, 19},
      {"a text naming no weather keeps the sun", "sunny", 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    const StripPair pictures = ConditionPictures(Gbk(row.condition));
    EXPECT_EQ(pictures.day, row.day);
    EXPECT_EQ(pictures.night, row.night);
  }
}

TEST(ConditionPictures, TheListsWordsKeepTheirOwnPairs) {
  // Every piece of the list without a comma, 雨加雪, 冻雨 and 阴 among them: the entry it is
  // found in decides, as it always has.
  const Text& list = ConditionList();
  std::vector<int> starts;  // where each character begins, and the end
  for (std::size_t i = 0; i < list.size(); i += CharWidth(list, i))
    starts.push_back(static_cast<int>(i) + 1);
  starts.push_back(TextLength(list) + 1);
  for (std::size_t a = 0; a < starts.size(); ++a) {
    for (std::size_t b = a; b < starts.size(); ++b) {
      const Text piece = TextMid(list, starts[a], starts[b] - starts[a]);
      if (piece.find(',') != Text::npos)
        break;
      const int number = ConditionNumber(piece);
      const StripPair pictures = ConditionPictures(piece);
      ASSERT_EQ(pictures.day, number - 1) << test::Utf8(piece);
      ASSERT_EQ(pictures.night, number) << test::Utf8(piece);
    }
  }
}

// Every word a page can name a half-day with (the portal's vocabulary, and every word the real
// weather's rules can give), alone and as both halves of "A转B": only 晴 may show the sun by day
// or the moon alone by night.
TEST(ConditionPictures, NoWordOfThePortalButSunnyIsDrawnAsTheSun) {
  std::vector<std::string_view> words = portal::ConditionWords();
  ASSERT_FALSE(words.empty());
  for (const std::string_view word : portal::mapping::HalfDayConditionWords()) {
    if (std::find(words.begin(), words.end(), word) == words.end())
      words.push_back(word);
  }
  for (const std::string_view first : words) {
    for (const std::string_view second : words) {
      const std::string condition = std::string(first) + "转" + std::string(second);
      SCOPED_TRACE(condition);
      const RowIcons icons = RowIconsOf(Gbk(condition));
      EXPECT_EQ(icons.first == 0, first == "晴");
      EXPECT_EQ(icons.second == 1, second == "晴");
      EXPECT_NE(icons.first, 1);
      EXPECT_NE(icons.second, 0);
    }
    SCOPED_TRACE(first);
    const RowIcons icons = RowIconsOf(Gbk(first));
    EXPECT_EQ(icons.first == 0 || icons.second == 1, first == "晴");
  }
}

}  // namespace
}  // namespace qc
