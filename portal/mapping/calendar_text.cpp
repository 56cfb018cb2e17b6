/*
 * Turns the service's date and time texts into the short Chinese texts a page shows. Each text
 * function parses its input with ParseDateTime, or takes an already checked date or length. It
 * returns an empty string when the input does not fit, so a page can leave that spot blank.
 */
#include "portal/mapping/calendar_text.h"

#include <cstdint>

namespace qc::portal::mapping {
namespace {

// Indexed by Weekday, which counts from 0 for Monday, so the order must start with Monday.
constexpr std::string_view kWeekdays[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};

constexpr int kMinutesPerDay = 24 * 60;

// Callers pass 0..99: hours, minutes.
std::string TwoDigits(int value) {
  // The "/ 10 % 10" keeps any value to two characters; 5 gives "05" and 16 gives "16".
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string Clock(const CivilTime& time) {
  return TwoDigits(time.hour) + ":" + TwoDigits(time.minute);
}

}  // namespace

std::string DayHeading(const CivilDate& date) {
  return std::to_string(date.day) + "日" + std::string(kWeekdays[Weekday(date)]);
}

std::string ClockText(std::string_view serviceTime) {
  const std::optional<CivilTime> time = ParseDateTime(serviceTime);
  return time ? Clock(*time) : std::string();
}

// Both bounds are allowed: 1440 minutes gives "24小时00分" and 616 gives "10小时16分".
std::string DayLengthText(int minutes) {
  if (minutes < 0 || minutes > kMinutesPerDay)
    return {};
  return std::to_string(minutes / 60) + "小时" + TwoDigits(minutes % 60) + "分";
}

std::string UpdatedText(std::string_view serviceTime) {
  const std::optional<CivilTime> time = ParseDateTime(serviceTime);
  if (!time)
    return {};
  return std::to_string(time->date.month) + "月" + std::to_string(time->date.day) + "日" +
         Clock(*time);
}

std::optional<int> MinutesOfDaylight(std::string_view sunrise, std::string_view sunset) {
  const std::optional<CivilTime> rise = ParseDateTime(sunrise);
  const std::optional<CivilTime> set = ParseDateTime(sunset);
  if (!rise || !set)
    return std::nullopt;
  const auto minuteNumber = [](const CivilTime& time) {
    return DayNumber(time.date) * kMinutesPerDay + time.hour * 60 + time.minute;
  };
  // Each time is counted in minutes since 1970, so a sunset after midnight still gives a positive
  // length. For example, a rise at 07:10 and a set at 17:26 on the same day give 616.
  const std::int64_t minutes = minuteNumber(*set) - minuteNumber(*rise);
  if (minutes < 0 || minutes > kMinutesPerDay)
    return std::nullopt;
  return static_cast<int>(minutes);
}

}  // namespace qc::portal::mapping
