#pragma once
// The forecast strip 画板_未来: one 120-pixel column per coming day, each with its heading, a
// daytime and a night-time half with their headings, 40 x 40 icons and four texts. Only the
// days whose columns begin on the panel are drawn (four on the 480-pixel strip): a day beyond
// its right edge would be invisible, yet cost two icon downloads, and a page may list any
// number of days.

#include <array>
#include <cstdint>
#include <vector>

#include "primitives/text.h"

namespace qc {

// One day of the strip: its twelve texts by group number (1 the heading, 3 the daytime icon's
// address, 9 the night-time condition, ...); element 0 is unused.
using ForecastDayTexts = std::array<Text, 13>;

// The first maxDays days of the content.
std::vector<ForecastDayTexts> ScrapeForecastDays(const Text& content,
                                                 std::size_t maxDays = SIZE_MAX);
// How many day columns begin on a panel of that width.
int VisibleForecastDays(int panelWidth);
void DrawForecastSection(const Text& content);

// From the first "未来" to the first "订阅天气短信" after it; empty when either is missing.
Text ForecastTextOf(const Text& content);
// The daytime icon name from the text between "url" and "png": the bytes after its last "/",
// without the last byte (the dot).
Text ForecastDayIconName(const Text& address);

}  // namespace qc
