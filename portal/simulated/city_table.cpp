/*
 * Builds the simulated portal's fixed table of cities once and offers it two ways: records looked
 * up by UTF-8 name, and finished pages looked up by GBK name. MakeCities writes each record with
 * nearby rows that hold only a neighbour's name. FillNearbyRows then copies each neighbour's own
 * today into those rows, so a city may name a neighbour that is listed after it. Cities() and
 * TableCityPage each keep a function-local static built on the first call, and the page map is
 * built from Cities(), so each page is built from the record it is keyed by.
 */
#include "portal/simulated/city_table.h"

#include <initializer_list>
#include <map>
#include <stdexcept>
#include <utility>

#include "portal/page/city_page.h"
#include "portal/page/gbk.h"

namespace qc::portal {
namespace {

// The rows name other cities of the table; their weather is filled in once the table is whole.
std::vector<NearbyRow> Near(std::initializer_list<const char*> names) {
  // Temperatures and condition stay empty here; any row that FillNearbyRows cannot fill makes it
  // throw.
  std::vector<NearbyRow> rows;
  for (const char* name : names)
    rows.push_back({.queryName = name, .low = {}, .high = {}, .condition = {}});
  return rows;
}

// A nearby row shows the neighbour's own today: night to day temperature, and its day
// condition, followed by "转" and the night one when they differ.
void FillNearbyRows(std::vector<CityRecord>& cities) {
  // The map keys are the UTF-8 names that rows use in queryName; with a duplicate name the later
  // city would win. The pointers stay valid because the vector is not resized while the rows are
  // filled.
  std::map<std::string, const TodayRecord*> todays;
  for (const CityRecord& city : cities)
    todays[city.name] = &city.today;
  for (CityRecord& city : cities) {
    for (NearbyRow& row : city.nearby) {
      auto found = todays.find(row.queryName);
      // This is a table error, not a request error: it surfaces as an exception from the first
      // call to Cities().
      if (found == todays.end())
        throw std::logic_error("simulated table: a nearby city is not in the table");
      const TodayRecord& today = *found->second;
      row.low = today.nightTemperature;
      row.high = today.dayTemperature;
      row.condition = today.dayCondition;
      // Equal day and night conditions show once; otherwise the result reads day condition, "转",
      // night condition.
      if (today.nightCondition != today.dayCondition)
        row.condition += "转" + today.nightCondition;
    }
  }
}

// Mid-December. The byte lengths of the winds and humidities differ on purpose: clients place
// these texts by their length (7/8 and 10/11 bytes), so both sides of each limit occur somewhere,
// and so do the full-width digits, colons and percent signs that GBK pages often carry.
std::vector<CityRecord> MakeCities() {
  // The entries are pushed in order, and FindCity returns the first entry whose name matches.
  std::vector<CityRecord> cities;
  // The winds here count 9 GBK bytes ("东北风3级", two bytes for each Chinese character plus one for
  // the digit) and 7 bytes ("北风2级"). The humidity "湿度:65%" counts 8.
  cities.push_back({
      .name = "岳阳",
      .province = "湖南",
      .nearby = Near({"长沙", "常德", "株洲", "荆州", "武汉", "南昌"}),
      .updated = "07:30",
      .today = {"多云", "12", "10", "东北风3级", "湿度:65%", "小雨", "5", "北风2级", "湿度:82%"},
      .sunrise = "07:10",
      .sunset = "17:26",
      .livingIndex = {"较冷", "弱", "不宜", "易发"},
      .days = {{"小雨", "9℃", "北风", "3-4级", "阴", "4℃", "北风", "3级"},
               {"阴", "8℃", "东北风", "3级", "雨夹雪", "2℃", "北风", "3-4级"},
               {"阵雪", "3℃", "偏北风", "4-5级", "阵雪", "-1℃", "北风", "3级"},
               {"多云", "6℃", "北风", "3级", "晴", "-2℃", "北风", "2级"}},
  });
  // "北风３级" uses a full-width digit and counts 8 GBK bytes, against 7 for "北风3级", so this city sits
  // on the far side of the 7/8 limit. "湿度：65％" counts 10 bytes.
  cities.push_back({
      .name = "长沙",
      .province = "湖南",
      .nearby = Near({"株洲", "岳阳", "常德", "南昌", "武汉"}),
      .updated = "07:30",
      .today = {"阴", "11", "9", "北风３级", "湿度：65％", "小雨", "6", "北风3级", "湿度:88%"},
      .sunrise = "07:08",
      .sunset = "17:28",
      .livingIndex = {"较冷", "弱", "较不宜", "易发"},
      .days = {{"小雨", "10℃", "北风", "3级", "小雨", "5℃", "北风", "3级"},
               {"中雨", "8℃", "偏东北风", "3-4级", "小雨", "3℃", "北风", "3-4级"},
               {"阴", "7℃", "北风", "3级", "多云", "1℃", "北风", "2级"},
               {"晴", "11℃", "无持续风向", "微风", "晴", "0℃", "无持续风向", "微风"}},
  });
  // "相对湿度76%" counts 11 GBK bytes, one past the 10/11 limit. The wind "无持续风向" counts 10 bytes and
  // has no grade at all.
  cities.push_back({
      .name = "株洲",
      .province = "湖南",
      .nearby = Near({"长沙", "岳阳", "南昌"}),
      .updated = "07:35",
      .today = {"多云", "12", "11", "南风1级", "湿度:70%", "阴", "6", "无持续风向", "相对湿度76%"},
      .sunrise = "07:07",
      .sunset = "17:29",
      .livingIndex = {"较冷", "弱", "较适宜", "较易发"},
      .days = {{"多云", "12℃", "南风", "1-2级", "小雨", "6℃", "北风", "2级"},
               {"小雨", "9℃", "北风", "3级", "阴", "4℃", "北风", "3级"},
               {"阴", "8℃", "北风", "2级", "多云", "2℃", "北风", "2级"},
               {"多云", "12℃", "无持续风向", "微风", "晴", "1℃", "无持续风向", "微风"}},
  });
  // The night values carry the full-width forms: "北风３级" at 8 bytes and "湿度：90％" at 10.
  cities.push_back({
      .name = "常德",
      .province = "湖南",
      .nearby = Near({"岳阳", "长沙", "荆州", "重庆"}),
      .updated = "07:30",
      .today = {"小雨", "10", "8", "东北风2级", "湿度:75%", "小雨", "4", "北风３级", "湿度：90％"},
      .sunrise = "07:15",
      .sunset = "17:32",
      .livingIndex = {"冷", "最弱", "不宜", "易发"},
      .days = {{"小雨", "8℃", "东北风", "3级", "小雨", "4℃", "北风", "3级"},
               {"雨夹雪", "4℃", "北风", "3-4级", "小雪", "0℃", "北风", "3-4级"},
               {"小雪", "2℃", "西北风", "3级", "阴", "-2℃", "北风", "2级"},
               {"多云", "7℃", "北风", "2级", "晴", "-3℃", "北风", "1级"}},
  });
  // "相对湿度72%" is another 11-byte humidity, and "北风3-4级" is a 9-byte wind with a range instead of a
  // single grade.
  cities.push_back({
      .name = "武汉",
      .province = "湖北",
      .nearby = Near({"荆州", "岳阳", "长沙", "南昌", "南京", "重庆"}),
      .updated = "07:40",
      .today = {"阴", "5", "2", "北风3-4级", "相对湿度72%", "雨夹雪", "0", "北风4级", "湿度:91%"},
      .sunrise = "07:08",
      .sunset = "17:18",
      .livingIndex = {"冷", "最弱", "不宜", "极易发"},
      .days = {{"雨夹雪", "4℃", "北风", "4-5级", "小雪", "-1℃", "北风", "3-4级"},
               {"阵雪", "2℃", "西北风", "3-4级", "多云", "-3℃", "西北风", "3级"},
               {"多云", "5℃", "北风", "3级", "晴", "-4℃", "北风", "2级"},
               {"晴", "7℃", "无持续风向", "微风", "晴", "-3℃", "无持续风向", "微风"}},
  });
  // A negative temperature, "-2", appears in today.
  cities.push_back({
      .name = "荆州",
      .province = "湖北",
      .nearby = Near({"武汉", "岳阳", "常德"}),
      .updated = "07:30",
      .today = {"阵雪", "2", "-2", "北风3级", "湿度:85%", "阵雪", "-1", "北风2级", "湿度:80%"},
      .sunrise = "07:16",
      .sunset = "17:27",
      .livingIndex = {"冷", "最弱", "不宜", "易发"},
      .days = {{"小雪", "3℃", "北风", "3-4级", "雨夹雪", "1℃", "北风", "3级"},
               {"阵雪", "2℃", "北风", "3级", "小雪", "-1℃", "北风", "3级"},
               {"阴", "4℃", "北风", "2级", "多云", "-3℃", "北风", "2级"},
               {"多云", "7℃", "无持续风向", "微风", "晴", "-4℃", "无持续风向", "微风"}},
  });
  // Its nearby list reaches 杭州, which is defined further down; the rows are filled only after
  // every city has been pushed.
  cities.push_back({
      .name = "南昌",
      .province = "江西",
      .nearby = Near({"武汉", "长沙", "岳阳", "杭州"}),
      .updated = "07:45",
      .today = {"多云", "13", "12", "北风2级", "湿度:60%", "多云", "7", "东北风2级", "湿度:70%"},
      .sunrise = "06:58",
      .sunset = "17:17",
      .livingIndex = {"较冷", "弱", "较适宜", "较易发"},
      .days = {{"阴", "12℃", "北风", "2级", "小雨", "7℃", "北风", "3级"},
               {"小雨", "10℃", "东北风", "3级", "小雨", "5℃", "东北风", "3级"},
               {"阴", "9℃", "北风", "3级", "阴", "3℃", "北风", "2级"},
               {"多云", "12℃", "北风", "2级", "晴", "2℃", "北风", "2级"}},
  });
  // 北京 and 天津 each list only the other, so each nearby row shows the other's today.
  cities.push_back({
      .name = "北京",
      .province = "北京",
      .nearby = Near({"天津"}),
      .updated = "07:00",
      .today = {"晴", "3", "-2", "西北风4级", "湿度:25%", "晴", "-7", "西北风3级", "湿度:30%"},
      .sunrise = "07:26",
      .sunset = "16:51",
      .livingIndex = {"寒冷", "最弱", "适宜", "较易发"},
      .days = {{"晴", "2℃", "西北风", "4-5级", "晴", "-8℃", "西北风", "3-4级"},
               {"晴", "1℃", "北风", "3级", "多云", "-7℃", "北风", "2级"},
               {"多云", "3℃", "无持续风向", "微风", "霾", "-5℃", "无持续风向", "微风"},
               {"霾", "4℃", "南风", "2级", "雾", "-4℃", "无持续风向", "微风"}},
  });
  // Its today has the same structure as 北京's, with ASCII colon and percent sign.
  cities.push_back({
      .name = "天津",
      .province = "天津",
      .nearby = Near({"北京"}),
      .updated = "07:00",
      .today = {"多云", "4", "0", "西风3级", "湿度:38%", "霾", "-4", "南风1级", "湿度:62%"},
      .sunrise = "07:21",
      .sunset = "16:50",
      .livingIndex = {"寒冷", "最弱", "较适宜", "较易发"},
      .days = {{"晴", "3℃", "西北风", "4级", "晴", "-6℃", "西北风", "3级"},
               {"多云", "2℃", "北风", "3级", "多云", "-5℃", "北风", "2级"},
               {"霾", "4℃", "南风", "1级", "霾", "-3℃", "南风", "1级"},
               {"雾", "3℃", "无持续风向", "微风", "阴", "-3℃", "无持续风向", "微风"}},
  });
  // Five forecast days, the most in the table; most cities have four and 昆明 has one.
  cities.push_back({
      .name = "上海",
      .province = "上海",
      .nearby = Near({"杭州", "南京"}),
      .updated = "07:15",
      .today = {"阴", "11", "9", "东风3级", "湿度:78%", "小雨", "7", "东北风3级", "湿度:92%"},
      .sunrise = "06:42",
      .sunset = "16:53",
      .livingIndex = {"较冷", "弱", "不宜", "较易发"},
      .days = {{"小雨", "10℃", "东北风", "3-4级", "中雨", "6℃", "北风", "4级"},
               {"中雨", "8℃", "北风", "4-5级", "小雨", "4℃", "北风", "4级"},
               {"阴", "8℃", "西北风", "3级", "多云", "2℃", "西北风", "3级"},
               {"晴", "9℃", "北风", "3级", "晴", "1℃", "北风", "2级"},
               {"多云", "10℃", "东风", "2级", "阴", "4℃", "东风", "2级"}},
  });
  // The first day's condition is the four-character "小到中雨", and that entry carries a ninth value,
  // "zhongyu", that no other day sets.
  cities.push_back({
      .name = "杭州",
      .province = "浙江",
      .nearby = Near({"上海", "南京", "南昌"}),
      .updated = "07:15",
      .today = {"小雨", "10", "8", "东北风3级", "湿度:88%", "中雨", "7", "北风３级", "湿度:95%"},
      .sunrise = "06:45",
      .sunset = "17:00",
      .livingIndex = {"较冷", "最弱", "不宜", "易发"},
      .days = {{"小到中雨", "9℃", "北风", "3-4级", "小雨", "5℃", "北风", "3级", "zhongyu"},
               {"小雨", "8℃", "北风", "3级", "阴", "3℃", "北风", "3级"},
               {"多云", "9℃", "西北风", "3级", "晴", "1℃", "西北风", "2级"},
               {"晴", "11℃", "无持续风向", "微风", "多云", "2℃", "无持续风向", "微风"}},
  });
  // Its nearby rows include 武汉, whose today uses the 11-byte humidity form.
  cities.push_back({
      .name = "南京",
      .province = "江苏",
      .nearby = Near({"上海", "杭州", "武汉"}),
      .updated = "07:20",
      .today = {"多云", "8", "5", "东北风2级", "湿度:58%", "阴", "2", "东风2级", "湿度:75%"},
      .sunrise = "06:55",
      .sunset = "17:00",
      .livingIndex = {"冷", "弱", "较适宜", "较易发"},
      .days = {{"阴", "7℃", "东北风", "3级", "小雨", "3℃", "东北风", "3级"},
               {"雨夹雪", "4℃", "北风", "4-5级", "小雪", "-1℃", "北风", "4级"},
               {"多云", "5℃", "西北风", "3级", "晴", "-3℃", "西北风", "2级"},
               {"晴", "8℃", "北风", "2级", "晴", "-2℃", "北风", "2级"}},
  });
  // Its nearby rows are 长沙 and 南昌, both listed earlier in the table.
  cities.push_back({
      .name = "广州",
      .province = "广东",
      .nearby = Near({"长沙", "南昌"}),
      .updated = "08:00",
      .today = {"晴", "22", "23", "北风2级", "湿度:45%", "多云", "14", "北风2级", "湿度:60%"},
      .sunrise = "06:58",
      .sunset = "17:42",
      .livingIndex = {"较舒适", "中等", "适宜", "少发"},
      .days = {{"多云", "21℃", "北风", "2级", "多云", "13℃", "北风", "2级"},
               {"晴", "20℃", "东北风", "3级", "晴", "11℃", "东北风", "2级"},
               {"晴", "21℃", "北风", "2级", "晴", "12℃", "北风", "2级"},
               {"雷阵雨", "22℃", "无持续风向", "微风", "阵雨", "14℃", "无持续风向", "微风"}},
  });
  // "湿度：100％" counts 11 GBK bytes: three ASCII digits plus a full-width colon and percent sign.
  // The wind is the 10-byte "无持续风向".
  cities.push_back({
      .name = "成都",
      .province = "四川",
      .nearby = Near({"重庆", "西安", "昆明"}),
      .updated = "07:45",
      .today = {"阴", "10", "8", "无持续风向", "湿度:80%", "雾", "5", "无持续风向", "湿度：100％"},
      .sunrise = "07:49",
      .sunset = "18:00",
      .livingIndex = {"较冷", "最弱", "较适宜", "较易发"},
      .days = {{"多云", "11℃", "无持续风向", "微风", "阴", "5℃", "无持续风向", "微风"},
               {"阴", "10℃", "北风", "1-2级", "雾", "4℃", "无持续风向", "微风"},
               {"小雨", "9℃", "北风", "2级", "小雨", "5℃", "北风", "1级"},
               {"阴", "10℃", "无持续风向", "微风", "多云", "4℃", "无持续风向", "微风"}},
  });
  // 常德 in its nearby list is in another province, so nearby rows are not bound to one province.
  cities.push_back({
      .name = "重庆",
      .province = "重庆",
      .nearby = Near({"成都", "常德", "西安"}),
      .updated = "07:40",
      .today = {"阴", "11", "10", "北风1级", "湿度:82%", "小雨", "8", "北风1级", "湿度:90%"},
      .sunrise = "07:38",
      .sunset = "17:53",
      .livingIndex = {"较冷", "最弱", "较不宜", "较易发"},
      .days = {{"小雨", "10℃", "北风", "1级", "阴", "8℃", "北风", "1级"},
               {"阴", "11℃", "无持续风向", "微风", "阴", "8℃", "无持续风向", "微风"},
               {"多云", "12℃", "北风", "2级", "小雨", "7℃", "北风", "1级"},
               {"阵雨", "11℃", "无持续风向", "微风", "阴", "7℃", "无持续风向", "微风"}},
  });
  // Its neighbours, 成都 and 重庆, are both earlier entries, so a city with a single forecast day
  // still gets full nearby rows.
  cities.push_back({
      .name = "昆明",
      .province = "云南",
      .nearby = Near({"成都", "重庆"}),
      .updated = "08:00",
      .today = {"晴", "16", "15", "西南风3级", "湿度:40%", "晴", "2", "西南风2级", "湿度:65%"},
      .sunrise = "07:44",
      .sunset = "18:20",
      .livingIndex = {"较凉", "强", "适宜", "少发"},
      // The portal sometimes has only tomorrow for a city.
      .days = {{"晴", "17℃", "西南风", "3-4级", "晴", "3℃", "西南风", "2级"}},
  });
  // Near({}) gives an empty nearby list. It is also the only city that sets sunSpace, to a
  // full-width space; every other city keeps the default.
  cities.push_back({
      .name = "拉萨",
      .province = "西藏",
      .nearby = Near({}),
      .updated = "08:30",
      .today = {"晴", "8", "3", "西风4级", "湿度:12%", "晴", "-9", "东风2级", "湿度:20%"},
      .sunrise = "08:37",
      .sunset = "18:52",
      .sunSpace = "　",
      .livingIndex = {"寒冷", "很强", "适宜", "较易发"},
      .days = {{"晴", "8℃", "西风", "3-4级", "晴", "-9℃", "东风", "2级"},
               {"晴", "7℃", "西风", "3级", "多云", "-8℃", "东风", "2级"},
               {"多云", "6℃", "西风", "4-5级", "晴", "-10℃", "无持续风向", "微风"},
               {"扬沙", "5℃", "西风", "5-6级", "浮尘", "-8℃", "西风", "4级"}},
  });
  // Haze, "霾", is the condition for both day and night in today, so neighbours show it once,
  // without "转".
  cities.push_back({
      .name = "西安",
      .province = "陕西",
      .nearby = Near({"成都", "重庆", "武汉"}),
      .updated = "07:40",
      .today = {"霾", "6", "3", "东北风2级", "湿度:55%", "霾", "-2", "东北风1级", "湿度:70%"},
      .sunrise = "07:40",
      .sunset = "17:42",
      .livingIndex = {"冷", "最弱", "较适宜", "较易发"},
      .days = {{"霾", "5℃", "东北风", "2级", "霾", "-3℃", "东北风", "1级"},
               {"小雪", "2℃", "东北风", "3级", "小雪", "-4℃", "北风", "2级"},
               {"阴", "3℃", "北风", "2级", "多云", "-5℃", "北风", "2级"},
               {"晴", "6℃", "西北风", "3级", "晴", "-6℃", "西北风", "2级"}},
  });
  // "西北风２级" counts 10 GBK bytes and "湿度：75％" counts 10.
  cities.push_back({
      .name = "哈尔滨",
      .province = "黑龙江",
      .nearby = Near({"北京", "天津"}),
      .updated = "06:50",
      .today = {"阵雪", "-12", "-18", "西北风3级", "湿度:70%", "小雪", "-22", "西北风２级",
                "湿度：75％"},
      .sunrise = "07:07",
      .sunset = "15:52",
      .livingIndex = {"严寒", "最弱", "不宜", "极易发"},
      .days = {{"中雪", "-13℃", "西北风", "4-5级", "大雪", "-21℃", "西北风", "4级"},
               {"大雪", "-15℃", "北风", "4级", "中雪", "-24℃", "北风", "3-4级"},
               {"阵雪", "-16℃", "西北风", "3级", "晴", "-26℃", "西北风", "2级"},
               {"晴", "-14℃", "无持续风向", "微风", "晴", "-25℃", "无持续风向", "微风"}},
  });
  // A snowy corner of the north, for the nearby rows' snow and fog pictures.
  cities.push_back({
      .name = "张家口",
      .province = "河北",
      .nearby = Near({"承德", "大同", "哈尔滨", "天津", "北京"}),
      .updated = "07:00",
      .today = {"暴雪", "-6", "-13", "西北风5级", "湿度:88%", "中雪", "-15", "西北风4级",
                "湿度:85%"},
      .sunrise = "07:33",
      .sunset = "16:51",
      .livingIndex = {"严寒", "最弱", "不宜", "极易发"},
      .days = {{"中雪", "-8℃", "西北风", "4-5级", "小雪", "-17℃", "西北风", "4级"},
               {"小雪", "-7℃", "北风", "3-4级", "多云", "-18℃", "北风", "3级"},
               {"晴", "-5℃", "西北风", "3级", "晴", "-16℃", "西北风", "2级"},
               {"多云", "-4℃", "无持续风向", "微风", "阴", "-14℃", "无持续风向", "微风"}},
  });
  // 张家口 names this city before it is defined. This works only because FillNearbyRows runs after
  // the last push.
  cities.push_back({
      .name = "承德",
      .province = "河北",
      .nearby = Near({"张家口", "北京", "天津"}),
      .updated = "07:00",
      .today = {"大雪", "-5", "-11", "北风4级", "湿度:84%", "暴雪", "-14", "北风4-5级", "湿度:90%"},
      .sunrise = "07:25",
      .sunset = "16:44",
      .livingIndex = {"严寒", "最弱", "不宜", "极易发"},
      .days = {{"大雪", "-9℃", "北风", "4级", "中雪", "-18℃", "北风", "3-4级"},
               {"小雪", "-8℃", "西北风", "3级", "阴", "-19℃", "西北风", "3级"},
               {"多云", "-6℃", "西北风", "3级", "晴", "-17℃", "西北风", "2级"},
               {"晴", "-4℃", "无持续风向", "微风", "晴", "-15℃", "无持续风向", "微风"}},
  });
  // The wind "无持续风向" and the condition "雾" appear in today alongside snow.
  cities.push_back({
      .name = "大同",
      .province = "山西",
      .nearby = Near({"张家口", "北京"}),
      .updated = "07:10",
      .today = {"中雪", "-4", "-9", "东北风3级", "湿度:80%", "雾", "-12", "无持续风向", "湿度:95%"},
      .sunrise = "07:38",
      .sunset = "17:02",
      .livingIndex = {"严寒", "最弱", "不宜", "极易发"},
      .days = {{"雾", "-3℃", "无持续风向", "微风", "小雪", "-13℃", "北风", "3级"},
               {"小雪", "-5℃", "北风", "3级", "多云", "-15℃", "北风", "2级"},
               {"多云", "-2℃", "西北风", "3级", "晴", "-14℃", "西北风", "2级"},
               {"晴", "0℃", "西北风", "2级", "晴", "-13℃", "西北风", "2级"}},
  });
  // Every city must already be in the vector. Moving this call earlier would make the forward
  // names (承德 and 大同 from 张家口, for example) throw.
  FillNearbyRows(cities);
  return cities;
}

}  // namespace

const std::vector<CityRecord>& Cities() {
  // Built on the first call in a thread-safe way, as for any function-local static. If MakeCities
  // throws, the next call tries again.
  static const std::vector<CityRecord> cities = MakeCities();
  return cities;
}

// Linear search with an exact byte comparison of UTF-8 names. An unknown name, or a GBK one, gives
// nullptr.
const CityRecord* FindCity(std::string_view utf8Name) {
  for (const CityRecord& city : Cities()) {
    if (city.name == utf8Name)
      return &city;
  }
  return nullptr;
}

const std::string* TableCityPage(std::string_view gbkName) {
  // std::less<> lets find take a string_view without building a string. Every page is built
  // together on the first call.
  static const std::map<std::string, std::string, std::less<>> pages = [] {
    std::map<std::string, std::string, std::less<>> built;
    for (const CityRecord& city : Cities())
      built.emplace(ToGbk(city.name), BuildCityPage(city));
    return built;
  }();
  auto found = pages.find(gbkName);
  // The map is never changed after it is built, so the returned pointer stays valid for the rest
  // of the program.
  return found == pages.end() ? nullptr : &found->second;
}

}  // namespace qc::portal
