#pragma once
// QueryCity: one city name to a full screen of weather. Fetches the city's page, shows its
// title, records the city in the recent list, clears the result areas and runs the four
// painting sections on the page's content slice. A failed fetch or a short page changes
// nothing but the (already emptied) search box. A call made while a query runs is dropped; a
// query the window cancels on closing ends at its next step (query_cancel.h). Each page shown is
// reported to the window's refresh (program/window_refresh.h) under the name it was recorded by.

#include "primitives/text.h"

namespace qc {

// Pages of this many bytes or fewer are not weather pages and are ignored.
inline constexpr int kShortestPage = 30000;

void QueryCity(const Text& city);
// The window's own query of the city it shows: the same as QueryCity, except that the window
// changes only when the answer is a whole weather page (its title and the whole content slice);
// any other answer leaves every panel, label and the recent list as they were.
void RefreshCity(const Text& city);
// True from the start of a query to its end.
bool QueryRunning();

// The URL of a city's page; the city goes in exactly as given, unescaped.
Text CityPageUrl(const Text& city);
// The city title: the quoted title attribute of the first h3 in bytes 18000 to 18999, unquoted.
Text CityTitle(const Text& page);
// The part of the title before its first "("; empty when there is none or it comes first.
Text CityNameOf(const Text& title);
// From the first "载入中" up to the first "机场天气滚动"; empty when either is missing or out of
// order.
Text ContentSliceOf(const Text& page);

}  // namespace qc
