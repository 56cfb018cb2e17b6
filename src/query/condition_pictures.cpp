#include "query/condition_pictures.h"

#include <algorithm>

#include "query/condition_number.h"

namespace qc {
namespace {

struct PictureRule {
  const char* word;  // GBK
  int day;
  int night;
};

// The words ConditionList lacks, each with the strip pair that draws its weather. The first row
// whose word occurs in the condition wins, so a word comes before the shorter words inside it
// (强浓雾 before 浓雾 before 雾), and the single characters at the end catch the spellings no
// row names (零星小雨, 雷暴). Snow is drawn by amount, one to many flakes, in the grades of
// GB/T 28592; fog by density in the grades of GB/T 27964 (轻雾 and 大雾 one band, 浓雾 two,
// 强浓雾 and 特强浓雾 three). The strip has no night picture for 44 and 53: both icons use it.
constexpr PictureRule kPictureRules[] = {
    {"\xC0\xD7\xD5\xF3\xD3\xEA\xB0\xE9\xD3\xD0\xB1\xF9\xB1\xA2", 24, 25},  // 雷阵雨伴有冰雹
    {"\xB1\xA9\xD1\xA9", 51, 52},                  // 暴雪, 大暴雪, 特大暴雪
    {"\xB4\xF3\xD1\xA9", 49, 50},                  // 大雪
    {"\xD6\xD0\xD1\xA9", 47, 48},                  // 中雪
    {"\xD0\xA1\xD1\xA9", 45, 46},                  // 小雪
    {"\xD5\xF3\xD1\xA9", 45, 46},                  // 阵雪: short falls, drawn as light snow
    {"\xD3\xEA\xBC\xD0\xD1\xA9", 22, 23},          // 雨夹雪
    {"\xD3\xEA\xD1\xA9", 22, 23},                  // 雨雪
    {"\xC7\xBF\xC9\xB3\xB3\xBE\xB1\xA9", 44, 44},  // 强沙尘暴, 特强沙尘暴
    {"\xC9\xB3\xB3\xBE\xB1\xA9", 40, 41},          // 沙尘暴
    {"\xD1\xEF\xC9\xB3", 38, 39},                  // 扬沙
    {"\xB8\xA1\xB3\xBE", 53, 53},                  // 浮尘
    {"\xF6\xB2", 36, 37},                          // 霾, 轻度霾, 中度霾, 重度霾
    {"\xC7\xBF\xC5\xA8\xCE\xED", 34, 35},          // 强浓雾, 特强浓雾
    {"\xC5\xA8\xCE\xED", 32, 33},                  // 浓雾
    {"\xCE\xED", 30, 31},                          // 雾, 轻雾, 大雾
    {"\xB4\xF3\xD3\xEA", 12, 13},  // 大雨: more than 中雨's four drops, as 暴雨 draws it
    {"\xB1\xA2", 24, 25},          // 雹
    {"\xC0\xD7", 18, 19},          // 雷: the strip's lightning
    {"\xD1\xA9", 45, 46},          // 雪
    {"\xD3\xEA", 6, 7},            // 雨
    {"\xC9\xB3", 42, 43},          // 沙
    {"\xB3\xBE", 53, 53},          // 尘
    {"\xD2\xF5", 4, 5},            // 阴
    {"\xD4\xC6", 2, 3},            // 云
};

constexpr char kTo[] = "\xB5\xBD";    // 到
constexpr char kThen[] = "\xD7\xAA";  // 转

}  // namespace

StripPair ConditionPictures(const Text& condition) {
  // The list's own words, and the empty text, which the list finds at its start.
  if (FindText(ConditionList(), condition) >= 1) {
    const int number = ConditionNumber(condition);
    return {number - 1, number};
  }
  // "小到中雨" is drawn as its heavier end, "中雨转大雨" as the weather it ends in.
  const int split = std::max(FindTextReverse(condition, kTo), FindTextReverse(condition, kThen));
  if (split >= 1)
    return ConditionPictures(TextRight(condition, TextLength(condition) - split - 1));
  for (const PictureRule& rule : kPictureRules) {
    if (FindText(condition, rule.word) >= 1)
      return {rule.day, rule.night};
  }
  return {};
}

}  // namespace qc
