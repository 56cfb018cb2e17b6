#pragma once
// What a city page shows, in UTF-8: the one record that every source of weather fills and the
// page template turns into a GBK page. It holds texts only; it neither knows which source filled
// it nor how the page lays it out.

#include <array>
#include <string>
#include <vector>

namespace qc::portal {

// The two halves of the "today" block. The conditions choose the big icons (their names come from
// ConditionIconName); temperatures are numbers without "℃".
struct TodayRecord {
  std::string dayCondition;
  std::string dayTemperature;
  std::string feltTemperature;
  std::string dayWind;  // first line under the felt temperature
  std::string dayLine;  // second line, a humidity
  std::string nightCondition;
  std::string nightTemperature;
  std::string nightWind;
  std::string nightLine;
};

// One coming day. Temperatures carry their "℃". The night-time condition is always one word of
// the icon vocabulary, because clients name the night icon after its pinyin. dayIcon is left
// empty when the daytime condition itself names the icon.
struct ForecastDay {
  std::string dayCondition;
  std::string dayTemperature;
  std::string dayWind;
  std::string dayForce;
  std::string nightCondition;
  std::string nightTemperature;
  std::string nightWind;
  std::string nightForce;
  std::string dayIcon = {};
  std::string heading = {};  // "14日周一"; empty takes the simulated calendar's heading
};

// A row of the nearby list: another place, by the name that queries its page, with its today.
struct NearbyRow {
  std::string queryName;
  std::string low;        // "6", without "℃"
  std::string high;       // "11"
  std::string condition;  // "多云", or "多云转小雨" when day and night differ
};

struct CityRecord {
  std::string name;      // also the query name: its GBK bytes are the `city` value
  std::string province;  // shown after the name in the title, and in the region line
  std::vector<NearbyRow> nearby;
  std::string date = "12月13日";  // the day of the data, in the region line
  std::string updated;            // "07:30", the time of the data
  std::string credit = {};        // after "更新" in the region line: where the data comes from
  std::string calendarLine = "2024年12月13日 星期五 农历冬月十三";  // under the title; not scraped
  TodayRecord today;
  std::string sunrise;         // "07:10"
  std::string sunset;          // "17:26"
  std::string sunSpace = " ";  // the blank inside the sunrise cells; some pages use "　"
  std::string dayLength = {};  // "10小时16分"; empty: from sunrise to sunset
  std::array<std::string, 4> livingIndex;  // 穿衣, 紫外线, 洗车, 感冒
  std::vector<ForecastDay> days;
};

}  // namespace qc::portal
