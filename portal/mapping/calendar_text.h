#pragma once
// The page's calendar texts: a coming day's heading ("14日周一"), a clock ("07:10"), the length of
// the day ("10小时16分") and the time of the data ("12月13日07:30"). It formats dates and times; it
// does not choose which ones the page shows.

#include <optional>
#include <string>
#include <string_view>

#include "portal/mapping/civil_time.h"

namespace qc::portal::mapping {

// Day of the month and weekday: "14日周一", "5日周五".
std::string DayHeading(const CivilDate& date);
// "07:10" from the service's "2026-12-13T07:10"; empty when the text is no such time.
std::string ClockText(std::string_view serviceTime);
// "10小时16分", minutes in two digits ("9小时05分"); empty for a negative or longer-than-a-day
// length.
std::string DayLengthText(int minutes);
// "12月13日07:30" from the service's "2026-12-13T07:30"; empty when the text is no such time.
std::string UpdatedText(std::string_view serviceTime);

// Minutes from sunrise to sunset, both in the service's form; nullopt when either is unreadable or
// the sun sets before it rises.
std::optional<int> MinutesOfDaylight(std::string_view sunrise, std::string_view sunset);

}  // namespace qc::portal::mapping
