/*
 * Cuts the forecast part out of a page, matches one day per pattern match into twelve texts, and
 * draws each day as a column of 画板_未来. The number of days scraped is bounded by the columns that
 * begin on the panel, so a page listing more days costs no extra icon fetches. Each column writes
 * its texts at fixed offsets and draws two icons: the daytime one named from its address, the
 * night-time one from the pinyin of its condition.
 */
#include "query/forecast_section.h"

#include "primitives/pattern.h"
#include "program/form_state.h"
#include "program/globals.h"
#include "query/icon_cache.h"
#include "query/panel_icon.h"
#include "query/pinyin_name.h"

namespace qc {
namespace {

constexpr char kForecastStart[] = "\xCE\xB4\xC0\xB4";                                // 未来
constexpr char kForecastEnd[] = "\xB6\xA9\xD4\xC4\xCC\xEC\xC6\xF8\xB6\xCC\xD0\xC5";  // 订阅天气短信
constexpr int kColumnWidth = 120;
// The daytime icons step by 119 pixels, one less than the columns; they have always done so.
constexpr int kDayIconStep = 119;

// Compiled once, on first use. The lazy groups make each match take the nearest tags, so one match
// is one day and the groups arrive in the order of ForecastDayTexts.
const Pattern& DayPattern() {
  static const Pattern pattern = CompiledPattern(
      "<h4>(.*?)</h4>.*?<h5>(.*?)</h5>.*?url(.*?)png.*?<li>(.*?)</li>.*?<li.*?>(.*?)"
      "</li>.*?<li>(.*?)</li>.*?<li>(.*?)</li>.*?<h5>(.*?)</h5>.*?<li>(.*?)</li>.*?"
      "<li.*?>(.*?)</li>.*?<li>(.*?)</li>.*?<li>(.*?)</li>");
  return pattern;
}

}  // namespace

Text ForecastTextOf(const Text& content) {
  // A result below 1 means not found. The end marker is searched from the start marker on, so an
  // earlier end marker is ignored.
  const int s = FindText(content, kForecastStart);
  const int e = FindText(content, kForecastEnd, s);
  if (s < 1 || e < 1)
    return Text();
  return TextMid(content, s, e - s);
}

Text ForecastDayIconName(const Text& address) {
  // An address with no "/" gives empty text, and ResolveIcon then gets an empty name.
  const int p = FindTextReverse(address, "/");
  if (p < 1)
    return Text();
  return TextMid(address, p + 1, TextLength(address) - p - 1);
}

int VisibleForecastDays(int panelWidth) {
  // Rounds up, so a column cut by the right edge still counts: a width of 480 gives (480 + 119) /
  // 120 = 4, and 481 gives 5. A width of 0 or less gives 0, and nothing is scraped.
  return panelWidth <= 0 ? 0 : (panelWidth + kColumnWidth - 1) / kColumnWidth;
}

std::vector<ForecastDayTexts> ScrapeForecastDays(const Text& content, std::size_t maxDays) {
  const Text forecast = ForecastTextOf(content);
  std::vector<ForecastDayTexts> days;
  for (const MatchResult& match : SearchAllPatterns(DayPattern(), forecast, maxDays)) {
    ForecastDayTexts& day = days.emplace_back();
    for (int g = 1; g <= 12; ++g)
      day[g] = GroupText(match, forecast, g);
  }
  return days;
}

void DrawForecastSection(const Text& content) {
  DrawPanel& panel = Form().forecastPanel;
  const std::vector<ForecastDayTexts> days = ScrapeForecastDays(
      content, static_cast<std::size_t>(VisibleForecastDays(panel.Look().clientWidth)));

  // Headings first, each 5 pixels into its column.
  for (std::size_t k = 0; k < days.size(); ++k) {
    panel.WriteAt(5 + kColumnWidth * static_cast<int>(k), 5, days[k][1]);
  }

  for (std::size_t k = 0; k < days.size(); ++k) {
    const ForecastDayTexts& group = days[k];
    const int i = static_cast<int>(k);
    const int col = 20 + kColumnWidth * i;

    panel.WriteAt(col, 30, group[2]);
    const Text dayIcon = ResolveIcon(ForecastDayIconName(group[3]), ".PNG", ".png");
    // The panel's surface must be bound before drawing; the night icon below relies on this
    // binding.
    PanelSurface->BindToWindow(panel.Handle());
    DrawPanelIcon(dayIcon, static_cast<float>(12 + kDayIconStep * i), 48, 40);

    // Short texts move right and long ones left, to sit near the middle of their half: a group 4
    // of length 3 starts at col + 5.
    panel.WriteAt(TextLength(group[4]) <= 3 ? col + 5 : col, 95, group[4]);
    panel.WriteAt(col, 110, group[5]);
    panel.WriteAt(TextLength(group[6]) <= 8 ? col : col - 20, 125, group[6]);
    panel.WriteAt(TextLength(group[7]) >= 4 ? col - 5 : col + 2, 140, group[7]);
    panel.WriteAt(col + 55, 30, group[8]);
    panel.WriteAt(TextLength(group[9]) <= 3 ? col + 60 : col + 55, 95, group[9]);

    // Still bound to this panel from the daytime icon.
    DrawPanelIcon(ResolveIcon(PinyinName(group[9]), "_1.PNG", "_1.png"),
                  static_cast<float>(68 + kColumnWidth * i), 48, 40);

    panel.WriteAt(col + 55, 110, group[10]);
    panel.WriteAt(TextLength(group[11]) <= 8 ? col + 55 : col + 40, 125, group[11]);
    panel.WriteAt(TextLength(group[12]) >= 4 ? col + 50 : col + 57, 140, group[12]);
  }
}

}  // namespace qc
