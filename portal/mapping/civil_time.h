#pragma once
// Dates and clock times as the forecast service writes them ("2026-12-13", "2026-12-13T07:30"),
// checked field by field and turned into day numbers for arithmetic. It knows no time zones: the
// service already gives Beijing time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qc::portal::mapping {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31

  bool operator==(const CivilDate&) const = default;
};

struct CivilTime {
  CivilDate date;
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59

  bool operator==(const CivilTime&) const = default;
};

// "YYYY-MM-DD" and nothing more; nullopt for anything else, an impossible date included.
std::optional<CivilDate> ParseDate(std::string_view text);
// "YYYY-MM-DDTHH:MM", optionally followed by ":SS"; nullopt for anything else.
std::optional<CivilTime> ParseDateTime(std::string_view text);

// "YYYY-MM-DD", the service's own form of a date.
std::string DateText(const CivilDate& date);

// Days since 1970-01-01 (negative before), and back.
std::int64_t DayNumber(const CivilDate& date);
CivilDate DateOfDayNumber(std::int64_t dayNumber);
// Hours and minutes since 1970-01-01 00:00: one number for an hour shown, and for telling how far
// apart two times are.
std::int64_t HourNumber(const CivilTime& time);
std::int64_t MinuteNumber(const CivilTime& time);

// 0 for Monday .. 6 for Sunday.
int Weekday(const CivilDate& date);

}  // namespace qc::portal::mapping
