#include "portal/mapping/half_day.h"

#include <algorithm>

namespace qc::portal::mapping {
namespace {

// The half-days of Chinese forecasts start at 08:00 and 20:00 Beijing time.
constexpr int kDaytimeStart = 8;
constexpr int kNightStart = 20;

std::int64_t HourNumber(const CivilDate& date, int hour) {
  return DayNumber(date) * 24 + hour;
}

}  // namespace

HourIndex::HourIndex(const ForecastSeries& series) {
  // The parser promises equal lengths; a series that breaks the promise is read as far as both go.
  const std::size_t count = std::min(series.hourTimes.size(), series.hours.size());
  entries_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (const std::optional<CivilTime> time = ParseDateTime(series.hourTimes[i]))
      entries_.push_back({HourNumber(time->date, time->hour), &series.hours[i]});
  }
  // A stable sort keeps the series' order among equal hours, so the first of them is kept.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.hourNumber < b.hourNumber; });
  entries_.erase(
      std::unique(entries_.begin(), entries_.end(),
                  [](const Entry& a, const Entry& b) { return a.hourNumber == b.hourNumber; }),
      entries_.end());
}

std::vector<const HourValues*> HourIndex::Hours(const CivilDate& date, HalfDay half) const {
  const int start = half == HalfDay::Daytime ? kDaytimeStart : kNightStart;
  const std::int64_t from = HourNumber(date, start);
  return Range(from, from + 12);
}

const HourValues* HourIndex::HourAt(const CivilTime& time) const {
  const std::int64_t hourNumber = HourNumber(time.date, time.hour);
  const std::vector<const HourValues*> hour = Range(hourNumber, hourNumber + 1);
  return hour.empty() ? nullptr : hour.front();
}

std::vector<const HourValues*> HourIndex::Range(std::int64_t from, std::int64_t to) const {
  const auto before = [](const Entry& entry, std::int64_t hourNumber) {
    return entry.hourNumber < hourNumber;
  };
  std::vector<const HourValues*> hours;
  for (auto it = std::lower_bound(entries_.begin(), entries_.end(), from, before);
       it != entries_.end() && it->hourNumber < to; ++it)
    hours.push_back(it->values);
  return hours;
}

}  // namespace qc::portal::mapping
