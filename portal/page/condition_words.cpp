/*
 * Maps the portal's condition words to icon names through one table: each lookup scans it in
 * order, and both lists are read straight off it in table order, so a new pair only needs a new
 * table entry.
 */
#include "portal/page/condition_words.h"

namespace qc::portal {
namespace {

struct Vocabulary {
  std::string_view condition;
  std::string_view icon;
};
constexpr Vocabulary kVocabulary[] = {
    {"晴", "qing"},           {"多云", "duoyun"},     {"阴", "yin"},       {"小雨", "xiaoyu"},
    {"中雨", "zhongyu"},      {"大雨", "dayu"},       {"暴雨", "baoyu"},   {"阵雨", "zhenyu"},
    {"雷阵雨", "leizhenyu"},  {"雨夹雪", "yujiaxue"}, {"小雪", "xiaoxue"}, {"中雪", "zhongxue"},
    {"大雪", "daxue"},        {"暴雪", "baoxue"},     {"雾", "wu"},        {"霾", "mai"},
    {"浮尘", "fuchen"},       {"扬沙", "yangsha"},    {"冻雨", "dongyu"},  {"冰雹", "bingbao"},
    {"沙尘暴", "shachenbao"}, {"阵雪", "zhenxue"},
};

}  // namespace

// Matches whole UTF-8 bytes exactly, so a word with extra blanks or another spelling gives the
// empty view.
std::string_view ConditionIconName(std::string_view utf8Condition) {
  for (const Vocabulary& entry : kVocabulary) {
    if (entry.condition == utf8Condition)
      return entry.icon;
  }
  return {};
}

const std::vector<std::string>& ServedIconNames() {
  // Built once, on the first call, by a thread-safe static initialiser; every caller then shares
  // this one list.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> result;
    for (const Vocabulary& entry : kVocabulary) {
      if (entry.icon != "zhenxue")
        result.emplace_back(entry.icon);
    }
    return result;
  }();
  return names;
}

std::vector<std::string_view> ConditionWords() {
  std::vector<std::string_view> words;
  for (const Vocabulary& entry : kVocabulary)
    words.push_back(entry.condition);
  return words;
}

}  // namespace qc::portal
