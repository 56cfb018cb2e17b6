// Every word the mapping can name a half-day with has a picture on the portal: the program asks
// for the day icon by the page's name and for the night icon by the word's pinyin, and a word
// without a picture would leave an empty square in the window.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "portal/mapping/half_day_condition.h"
#include "portal/page/condition_words.h"

namespace qc::portal::mapping {
namespace {

TEST(ConditionIcons, EveryWordTheMappingGivesHasAPicture) {
  std::set<std::string> words;
  // Every code 0..99 held for the whole half-day, and as two codes mixed, at amounts from dry to
  // far beyond the heaviest grade.
  for (int code = 0; code < 100; ++code) {
    for (int other : {0, 3, 45, 61, 71, 80, 85, 95, 99}) {
      for (double water : {0.0, 0.05, 0.5, 3.0, 10.0, 40.0}) {
        std::vector<HourValues> hours(12);
        for (std::size_t h = 0; h < hours.size(); ++h) {
          hours[h].weatherCode = h % 3 == 0 ? other : code;
          hours[h].precipitation = water;
          hours[h].snowfall = water * 0.7;
        }
        std::vector<const HourValues*> pointers;
        for (const HourValues& hour : hours)
          pointers.push_back(&hour);
        const std::string word = HalfDayCondition(pointers);
        if (!word.empty())
          words.insert(word);
      }
    }
  }
  EXPECT_GE(words.size(), 15u);
  for (const std::string& word : words)
    EXPECT_FALSE(ConditionIconName(word).empty()) << word;
}

}  // namespace
}  // namespace qc::portal::mapping
