// Every word the mapping can name a half-day with has a picture on the portal: the program asks
// for the day icon by the page's name and for the night icon by the word's pinyin, and a word
// without a picture would leave an empty square in the window. (That the list holds every word the
// mapping gives is the mapping's own test.)
#include <gtest/gtest.h>

#include <string>

#include "portal/mapping/half_day_condition.h"
#include "portal/page/condition_words.h"

namespace qc::portal::mapping {
namespace {

TEST(ConditionIcons, EveryWordTheMappingGivesHasAPicture) {
  EXPECT_FALSE(HalfDayConditionWords().empty());
  for (std::string_view word : HalfDayConditionWords())
    EXPECT_FALSE(ConditionIconName(word).empty()) << word;
}

}  // namespace
}  // namespace qc::portal::mapping
