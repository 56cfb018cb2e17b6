// The living indices' bands at their edges, and the words staying within three characters.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "portal/mapping/living_index.h"

namespace qc::portal::mapping::test {
namespace {

// Each band is probed at its lower edge and just under it: 28 gives 炎热 but 27.9 gives 热, so a band
// holds its lower bound.
TEST(LivingIndex, DressingBandsOnTheMeanTemperature) {
  const struct {
    double celsius;
    const char* word;
  } rows[] = {
      {35, "炎热"}, {28, "炎热"},     {27.9, "热"},   {24, "热"},     {23.9, "舒适"},
      {21, "舒适"}, {20.9, "较舒适"}, {18, "较舒适"}, {17.9, "较冷"}, {8, "较冷"},
      {7.9, "冷"},  {0, "冷"},        {-0.1, "寒冷"}, {-30, "寒冷"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(DressingIndex(row.celsius), row.word) << row.celsius << " °C";
}

// The edges fall on halves, with 2.4 staying 最弱 and 2.5 becoming 弱, so the index is judged by the
// whole number it rounds to.
TEST(LivingIndex, UltravioletLevelsOnTheWholeIndex) {
  const struct {
    double uvIndex;
    const char* word;
  } rows[] = {
      {0, "最弱"},   {2.4, "最弱"}, {2.5, "弱"}, {4, "弱"},     {5, "中等"},
      {6.4, "中等"}, {6.5, "强"},   {9, "强"},   {9.5, "很强"}, {12, "很强"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(UltravioletIndex(row.uvIndex), row.word) << "UV " << row.uvIndex;
}

// Only the first three days count, and the first wet one sets the word. An unknown later day is
// taken as dry, and an unknown or missing today gives no word.
TEST(LivingIndex, CarWashingByTheFirstWetDay) {
  const std::optional<bool> wet = true;
  const std::optional<bool> dry = false;
  // An empty optional stands for a day whose wetness is not known.
  const std::optional<bool> unknown;
  const struct {
    const char* rule;
    std::vector<std::optional<bool>> days;
    const char* word;
  } rows[] = {
      {"wet today", {wet, dry, dry}, "不宜"},
      {"wet tomorrow", {dry, wet, wet}, "较不宜"},
      {"wet the day after", {dry, dry, wet}, "较适宜"},
      {"dry for three days", {dry, dry, dry}, "适宜"},
      {"rain beyond three days is not looked at", {dry, dry, dry, wet}, "适宜"},
      {"an unknown day is not rain", {dry, unknown, wet}, "较适宜"},
      {"a short forecast judges what it has", {dry}, "适宜"},
      {"nothing known of today", {unknown, wet}, ""},
      {"no days", {}, ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(CarWashIndex(row.days), row.word) << row.rule;
}

TEST(LivingIndex, ColdRiskFromSwingColdAndHumidity) {
  const struct {
    const char* rule;
    // Each weather gives the day's temperature, the night's and the humidity, in that order: {24,
    // 18, 60} is a 6 °C swing.
    ColdRiskWeather weather;
    const char* word;
  } rows[] = {
      {"mild, steady and moderately humid", {22, 18, 60}, "少发"},
      {"a day-night swing of 6 °C", {24, 18, 60}, "较易发"},
      {"a mean below 10 °C", {11, 7, 60}, "较易发"},
      {"damp air", {22, 18, 80}, "较易发"},
      {"dry air", {22, 18, 29}, "较易发"},
      {"cool with a swing", {12, 5, 70}, "易发"},
      {"freezing with a wide swing", {5, -6, 70}, "极易发"},
      {"everything against you", {3, -9, 85}, "极易发"},
      {"only tonight's low known", {std::nullopt, -3, std::nullopt}, "易发"},
      {"only the humidity known", {std::nullopt, std::nullopt, 90}, "较易发"},
      {"nothing known", {}, ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ColdRiskIndex(row.weather), row.word) << row.rule;
}

// The page's cells hold at most three characters (nine bytes of UTF-8) and never hold nothing
// for a known value.
TEST(LivingIndex, EveryWordFitsThreeCharacters) {
  std::vector<std::string_view> words;
  // Steps of 0.5 are exact in binary, so the sweep lands on -60, on 60 and on every half between,
  // 241 values in all.
  for (double value = -60.0; value <= 60.0; value += 0.5) {
    words.push_back(DressingIndex(value));
    // The UV index is fed the value's magnitude over four, so it runs from 0 to 15 and is never
    // negative.
    words.push_back(UltravioletIndex(value < 0 ? -value / 4 : value / 4));
    // Humidity 50 + value runs from -10 to 110, so the cold-risk word must stay non-empty even for
    // humidity outside 0 to 100.
    words.push_back(ColdRiskIndex({value, value - 12, 50 + value}));
  }
  for (const std::string_view word : words) {
    EXPECT_FALSE(word.empty());
    // Nine bytes is three characters of three UTF-8 bytes each, which is what these Chinese
    // characters take.
    EXPECT_LE(word.size(), 9u) << word;
  }
}

}  // namespace
}  // namespace qc::portal::mapping::test
