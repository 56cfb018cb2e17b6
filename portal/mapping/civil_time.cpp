/*
 * Parses the service's "YYYY-MM-DD" and "YYYY-MM-DDTHH:MM[:SS]" texts, checking every field
 * against the calendar. It also turns dates into day numbers counted from 1970-01-01 and back
 * again. DateAt reads the date part for both parsers. The hour and minute numbers and the weekday
 * are all built on DayNumber.
 */
#include "portal/mapping/civil_time.h"

#include <cstdio>

namespace qc::portal::mapping {
namespace {

// Reads exactly `count` decimal digits at `at`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
  // The bounds check comes before any character is read, so a short text gives nullopt rather than
  // reading past its end.
  if (at + count > text.size())
    return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9')
      return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<CivilDate> DateAt(std::string_view text) {
  // Only a minimum length is checked here, so ParseDateTime can pass its longer text; ParseDate
  // enforces the exact length of 10 itself.
  if (text.size() < 10 || text[4] != '-' || text[7] != '-')
    return std::nullopt;
  const std::optional<int> year = Digits(text, 0, 4);
  const std::optional<int> month = Digits(text, 5, 2);
  const std::optional<int> day = Digits(text, 8, 2);
  // The month checks short-circuit before DaysInMonth is called, so its table is only indexed with
  // a month from 1 to 12. A day of 29 in February passes only in a leap year.
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 ||
      *day > DaysInMonth(*year, *month))
    return std::nullopt;
  return CivilDate{*year, *month, *day};
}

}  // namespace

std::optional<CivilDate> ParseDate(std::string_view text) {
  if (text.size() != 10)
    return std::nullopt;
  return DateAt(text);
}

std::optional<CivilTime> ParseDateTime(std::string_view text) {
  // The size test comes first, so text[13] is always inside a text of 16 or 19 characters.
  if ((text.size() != 16 && text.size() != 19) || text[10] != 'T' || text[13] != ':')
    return std::nullopt;
  const std::optional<CivilDate> date = DateAt(text);
  const std::optional<int> hour = Digits(text, 11, 2);
  const std::optional<int> minute = Digits(text, 14, 2);
  if (!date || !hour || !minute || *hour > 23 || *minute > 59)
    return std::nullopt;
  if (text.size() == 19) {
    const std::optional<int> second = Digits(text, 17, 2);
    if (text[16] != ':' || !second || *second > 59)
      return std::nullopt;
  }
  return CivilTime{*date, *hour, *minute};
}

std::string DateText(const CivilDate& date) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// The proleptic Gregorian calendar counted in 400-year eras of 146097 days, so that no loop runs
// over the years.
std::int64_t DayNumber(const CivilDate& date) {
  // January and February count as the end of the year before. That way a leap day falls last in a
  // year counted from March.
  const std::int64_t year = date.month <= 2 ? date.year - 1 : date.year;
  // Floor division, so years before 0 still fall into the right 400-year era.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear =
      (153 * (date.month > 2 ? date.month - 3 : date.month + 9) + 2) / 5 + date.day -
      1;  // counted from 1 March
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Tracing 1970-01-01: year 1969, era 4, yearOfEra 369 and dayOfYear 306 give a dayOfEra of
  // 135080. Then 4 * 146097 + 135080 is 719468, so subtracting 719468 gives 0.
  return era * 146097 + dayOfEra - 719468;
}

CivilDate DateOfDayNumber(std::int64_t dayNumber) {
  const std::int64_t z = dayNumber + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  // Dividing by 1460, 36524 and 146096 takes out the leap days of the era, leaving a plain 365-day
  // count to divide.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 for March
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  // Months 1 and 2 were counted in the year before, so they get one year added back.
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return CivilDate{year, month, day};
}

std::int64_t HourNumber(const CivilTime& time) {
  return DayNumber(time.date) * 24 + time.hour;
}

std::int64_t MinuteNumber(const CivilTime& time) {
  return HourNumber(time) * 60 + time.minute;
}

int Weekday(const CivilDate& date) {
  // 1970-01-01 was a Thursday (3 when Monday is 0).
  const std::int64_t shifted = (DayNumber(date) + 3) % 7;
  // The % of a negative day number is negative. Day -5, which is 1969-12-27, gives -2 here, and
  // adding 7 gives 5, a Saturday.
  return static_cast<int>(shifted < 0 ? shifted + 7 : shifted);
}

}  // namespace qc::portal::mapping
