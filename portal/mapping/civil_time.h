#pragma once
// Dates and clock times as the forecast service writes them ("2026-12-13", "2026-12-13T07:30"),
// checked field by field and turned into day numbers for arithmetic. It knows no time zones: the
// service already gives Beijing time.

#include <cstdint>
#include <optional>
#include <string_view>

namespace qc::portal::mapping {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

struct CivilTime {
  CivilDate date;
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
};

// "YYYY-MM-DD" and nothing more; nullopt for anything else, an impossible date included.
std::optional<CivilDate> ParseDate(std::string_view text);
// "YYYY-MM-DDTHH:MM", optionally followed by ":SS"; nullopt for anything else.
std::optional<CivilTime> ParseDateTime(std::string_view text);

// Days since 1970-01-01 (negative before), and back.
std::int64_t DayNumber(const CivilDate& date);
CivilDate DateOfDayNumber(std::int64_t dayNumber);

// 0 for Monday .. 6 for Sunday.
int Weekday(const CivilDate& date);

}  // namespace qc::portal::mapping
