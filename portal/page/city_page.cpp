/*
 * Assembles the GBK city page from a CityRecord: a fixed head, link lists and padded script
 * blocks, then the nearby, today, sunrise, living-index and forecast blocks, and then a footer or
 * a padded tail. Every piece is written in UTF-8, converted by PageWriter as it is appended, and
 * measured in GBK bytes. This is because the title tag must begin at a fixed offset, the content
 * must begin after kContentStartAfter, and the sunrise table must open 17 bytes before its
 * caption. FillTo pads with generated lines and a comment of spaces to reach those offsets.
 * Require throws std::logic_error when a layout rule or a record precondition fails, so a bad
 * record yields no page rather than a misplaced one.
 */
#include "portal/page/city_page.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "portal/page/condition_words.h"
#include "portal/page/gbk.h"

namespace qc::portal {
namespace {

using Values = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Replaces each {key} of a UTF-8 template.
std::string Fill(std::string_view pattern, Values values) {
  std::string out(pattern);
  // Keys are applied in the order given, so a value that contains a later key is expanded too. The
  // search resumes past the inserted value, so a value that contains its own key is not expanded
  // again and the loop ends.
  for (const auto& [key, value] : values) {
    for (std::size_t at = out.find(key); at != std::string::npos;
         at = out.find(key, at + value.size()))
      out.replace(at, key.size(), value);
  }
  return out;
}

void Require(bool condition, const char* what) {
  // Each layout or precondition failure throws, so callers get no page rather than one whose
  // offsets clients would misread.
  if (!condition)
    throw std::logic_error(std::string("city page template: ") + what);
}

// The page is assembled in GBK from the start, because every position clients rely on counts
// GBK bytes.
class PageWriter {
 public:
  // Each piece is converted before it is appended, so Size and every position are GBK byte counts,
  // not UTF-8 ones.
  void Add(std::string_view utf8) { page_ += ToGbk(utf8); }
  std::size_t Size() const { return page_.size(); }
  // The needle is converted too, so the result is a GBK offset comparable with Size.
  std::size_t Find(std::string_view utf8, std::size_t from = 0) const {
    return page_.find(ToGbk(utf8), from);
  }
  // Leaves the writer empty; take the page once, after the last append.
  std::string Take() { return std::move(page_); }

  // Appends filler lines, then `closing`, then an HTML comment of spaces so that the page ends
  // exactly at byte `length`. The lines come from `line(i)` for i = 0, 1, ...
  template <typename LineSource>
  void FillTo(std::size_t length, std::string_view closing, LineSource line) {
    const std::string gbkClosing = ToGbk(closing);
    const std::size_t reserve = gbkClosing.size() + 8;  // "<!--" + "-->\n"
    // Throws when even the closing and an empty comment would overrun `length`.
    Require(page_.size() + reserve <= length, "no room left for the filler");
    // Lines are added while the closing and the comment still fit after them. Example: with length
    // 100, a 60-byte page, a 10-byte closing and 7-byte lines, three lines fit (reaching 81), and
    // a fourth would need 106.
    for (int i = 0;; ++i) {
      std::string next = ToGbk(line(i));
      if (page_.size() + next.size() + reserve > length)
        break;
      page_ += next;
    }
    page_ += gbkClosing;
    page_ += "<!--";
    // The spaces take up whatever the lines left over. In that example, 81 + 10 + 4 gives 95, so
    // one space is added, and "-->\n" ends the page at exactly 100.
    page_.append(length - page_.size() - 4, ' ');
    page_ += "-->\n";
  }

 private:
  std::string page_;
};

struct Province {
  std::string_view name;
  std::string_view slug;
};
// Province names as the record carries them, with their link slugs; a name must match exactly to
// get its own slug.
constexpr Province kProvinces[] = {
    {"北京", "beijing"}, {"天津", "tianjin"},        {"上海", "shanghai"},    {"重庆", "chongqing"},
    {"河北", "hebei"},   {"山西", "shanxi"},         {"内蒙古", "neimenggu"}, {"辽宁", "liaoning"},
    {"吉林", "jilin"},   {"黑龙江", "heilongjiang"}, {"江苏", "jiangsu"},     {"浙江", "zhejiang"},
    {"安徽", "anhui"},   {"福建", "fujian"},         {"江西", "jiangxi"},     {"山东", "shandong"},
    {"河南", "henan"},   {"湖北", "hubei"},          {"湖南", "hunan"},       {"广东", "guangdong"},
    {"广西", "guangxi"}, {"海南", "hainan"},         {"四川", "sichuan"},     {"贵州", "guizhou"},
    {"云南", "yunnan"},  {"西藏", "xizang"},         {"陕西", "shaanxi"},     {"甘肃", "gansu"},
    {"青海", "qinghai"}, {"宁夏", "ningxia"},        {"新疆", "xinjiang"},    {"香港", "xianggang"},
    {"澳门", "aomen"},   {"台湾", "taiwan"},
};

// Any name not in kProvinces links to the "qita" page instead of failing.
std::string_view ProvinceSlug(std::string_view name) {
  for (const Province& province : kProvinces) {
    if (province.name == name)
      return province.slug;
  }
  return "qita";
}

struct Station {
  std::string_view name;
  std::string_view pinyin;
};
// The index the page's search box completes from; it also fills the head up to the title.
constexpr Station kStations[] = {
    {"岳阳", "yueyang"},        {"长沙", "changsha"},      {"株洲", "zhuzhou"},
    {"湘潭", "xiangtan"},       {"衡阳", "hengyang"},      {"常德", "changde"},
    {"益阳", "yiyang"},         {"郴州", "chenzhou"},      {"永州", "yongzhou"},
    {"怀化", "huaihua"},        {"娄底", "loudi"},         {"邵阳", "shaoyang"},
    {"张家界", "zhangjiajie"},  {"吉首", "jishou"},        {"武汉", "wuhan"},
    {"荆州", "jingzhou"},       {"宜昌", "yichang"},       {"襄阳", "xiangyang"},
    {"黄石", "huangshi"},       {"十堰", "shiyan"},        {"南昌", "nanchang"},
    {"九江", "jiujiang"},       {"赣州", "ganzhou"},       {"北京", "beijing"},
    {"天津", "tianjin"},        {"上海", "shanghai"},      {"重庆", "chongqing"},
    {"杭州", "hangzhou"},       {"宁波", "ningbo"},        {"温州", "wenzhou"},
    {"南京", "nanjing"},        {"苏州", "suzhou"},        {"无锡", "wuxi"},
    {"广州", "guangzhou"},      {"深圳", "shenzhen"},      {"珠海", "zhuhai"},
    {"成都", "chengdu"},        {"绵阳", "mianyang"},      {"昆明", "kunming"},
    {"大理", "dali"},           {"拉萨", "lasa"},          {"日喀则", "rikaze"},
    {"西安", "xian"},           {"宝鸡", "baoji"},         {"哈尔滨", "haerbin"},
    {"齐齐哈尔", "qiqihaer"},   {"长春", "changchun"},     {"沈阳", "shenyang"},
    {"大连", "dalian"},         {"郑州", "zhengzhou"},     {"济南", "jinan"},
    {"青岛", "qingdao"},        {"合肥", "hefei"},         {"福州", "fuzhou"},
    {"厦门", "xiamen"},         {"南宁", "nanning"},       {"桂林", "guilin"},
    {"贵阳", "guiyang"},        {"海口", "haikou"},        {"三亚", "sanya"},
    {"兰州", "lanzhou"},        {"西宁", "xining"},        {"银川", "yinchuan"},
    {"乌鲁木齐", "wulumuqi"},   {"呼和浩特", "huhehaote"}, {"太原", "taiyuan"},
    {"石家庄", "shijiazhuang"},
};

// Default headings for forecast days whose record gives none, taken by position; their count,
// five, also caps how many days a page may show.
constexpr std::string_view kForecastHeadings[] = {"14日周六", "15日周日", "16日周一", "17日周二",
                                                  "18日周三"};
// The forecast title's day count in Chinese numerals, indexed by the number of days minus one.
constexpr std::string_view kChineseCounts[] = {"一", "二", "三", "四", "五"};
// Labels for the living-index rows, matched to the record's values by position.
constexpr std::string_view kIndexNames[] = {"穿衣", "紫外线", "洗车", "感冒"};

// The head up to the navigation bar. {city} and {province} are filled in by BuildCityPage, and the
// length of the head counts toward the fixed title position.
constexpr std::string_view kHead =
    R"HTML(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">
<html xmlns="http://www.w3.org/1999/xhtml">
<head>
<meta http-equiv="Content-Type" content="text/html; charset=gb2312" />
<meta http-equiv="X-UA-Compatible" content="IE=7" />
<meta http-equiv="Cache-Control" content="no-transform" />
<title>{city}天气预报_{city}天气查询_{province}{city}一周天气 - 云图气象</title>
<meta name="keywords" content="{city}天气,{city}天气预报,{city}今天天气,{province}天气,{city}空气质量,{city}生活指数" />
<meta name="description" content="云图气象为您提供{city}今天、明天及未来一周的天气预报，包括气温、风向风力、湿度、日出日落时间和生活指数，每日多次更新。" />
<link rel="shortcut icon" href="/favicon.ico" />
<link rel="stylesheet" type="text/css" href="/css/yb3/base.css?v=20121106" />
<style type="text/css">
body,div,dl,dt,dd,ul,ol,li,h1,h2,h3,h4,h5,h6,pre,form,fieldset,input,textarea,p,blockquote,th,td{margin:0;padding:0}
body{font:12px/1.5 "宋体",Arial,sans-serif;color:#333;background:#eef3f8 url(/images/yb3/bg_body.gif) repeat-x}
a{color:#1f4f86;text-decoration:none}a:hover{color:#c00;text-decoration:underline}
ul,ol{list-style:none}img{border:0}table{border-collapse:collapse;border-spacing:0}
.clearfix:after{content:".";display:block;height:0;clear:both;visibility:hidden}.clearfix{zoom:1}
#topbar{height:28px;line-height:28px;background:#f5f5f5;border-bottom:1px solid #ddd}
#topbar .inner{width:960px;margin:0 auto;color:#666}#topbar .inner a{margin:0 6px;color:#666}
#header{width:960px;height:86px;margin:0 auto;position:relative}
#header .logo{position:absolute;left:0;top:14px;width:220px;height:58px;background:url(/images/yb3/logo.png) no-repeat}
#header .search{position:absolute;right:0;top:24px;width:420px}
#header .search .ipt{width:300px;height:26px;line-height:26px;border:1px solid #7fa6cf;padding:0 6px;font-size:14px}
#header .search .btn{width:80px;height:28px;border:0;background:url(/images/yb3/btn_search.png) no-repeat;cursor:pointer}
#nav{height:36px;background:#2d6db5 url(/images/yb3/bg_nav.png) repeat-x}
#nav ul{width:960px;margin:0 auto}#nav li{float:left;height:36px;line-height:36px}
#nav li a{display:block;padding:0 16px;color:#fff;font-size:14px;font-weight:bold}
#nav li.on a,#nav li a:hover{background:#1b4f8c;text-decoration:none}
#hotcity,#provinces{width:958px;margin:8px auto 0;border:1px solid #c8d8ea;background:#fff;padding:6px 0}
#hotcity dt,#provinces dt{float:left;width:80px;text-align:center;font-weight:bold;color:#2d6db5}
#hotcity dd a,#provinces dd a{float:left;margin:0 7px;white-space:nowrap}
#wrap{width:960px;margin:10px auto 0}
.city-hd{height:48px;border:1px solid #c8d8ea;background:#f7fbff;padding:0 12px}
.city-hd h3{float:left;font:bold 24px/48px "黑体";color:#1b4f8c}.city-date{float:left;margin-left:16px;line-height:48px;color:#666}
.city-tools{float:right;line-height:48px}.crumbs{height:28px;line-height:28px;color:#888}
.ad-banner{height:90px;overflow:hidden;margin-bottom:8px;background:#f3f3f3}
.loading{height:24px;line-height:24px;text-align:center;color:#999}
.col-left{float:left;width:230px}.col-right{float:right;width:720px}
.box{border:1px solid #c8d8ea;background:#fff;margin-bottom:10px}
.box-hd{height:30px;line-height:30px;background:#eaf2fb;border-bottom:1px solid #c8d8ea;padding:0 8px}
.box-hd h2{float:left;font-size:14px;color:#1b4f8c}.box-sub{float:right;color:#999}
.nb-list li{height:32px;line-height:32px;border-bottom:1px dashed #dde6f0;padding:0 8px}
.nb-name{float:left;width:60px;font-weight:bold}.nb-tmp{float:left;width:70px;font-style:normal}
.nb-ico{float:left;width:25px;height:25px;margin-top:3px;background:url(/images/yb3/nb_sprite.png) no-repeat}
.nb-go{float:right;color:#999}.box-more{text-align:right;padding:4px 8px}
.crumb-bar{height:34px;border-bottom:2px solid #2d6db5}.crumb-bar h3{font-size:16px;line-height:34px}
.crumb-bar .cur{color:#c00;margin:0 4px}.crumb-bar .pub{font:normal 12px "宋体";color:#888}
.today{border:1px solid #c8d8ea;background:#fff url(/images/yb3/bg_today.jpg) no-repeat;margin-top:10px}
.t-half{float:left;width:358px;height:260px}.t-half h2{font-size:16px;padding:8px 12px}
.t-ico{float:left;width:180px;height:180px;margin-left:10px}.t-info{float:left;width:150px;padding-top:30px}
.t-info li{line-height:26px;font-size:14px}.t-tmp{font-size:28px;color:#e65a00}.t-lbl{color:#888;margin-right:6px}
.info{margin-top:10px}.sun{float:left;width:300px}.idx{float:right;width:410px}
.sun table,.idx table{width:100%;border:1px solid #c8d8ea;background:#fff}
.sun caption{text-align:left;font-weight:bold;padding:4px 8px;color:#1b4f8c}
.sun td,.idx td,.idx th{height:26px;border:1px solid #e3ebf5;padding:0 8px}
.fc{margin-top:10px;border:1px solid #c8d8ea;background:#fff}.fc-hd{height:32px;line-height:32px;background:#eaf2fb;padding:0 10px}
.fc-hd h2{float:left;font-size:14px;color:#1b4f8c}.fc-sub{float:right;color:#999}
.fc-day{float:left;width:176px;border-right:1px solid #e3ebf5;padding:8px 0;text-align:center}
.fc-day h4{font-size:14px;color:#1b4f8c}.fc-half{float:left;width:88px}.fc-half h5{color:#888;font-weight:normal}
.fc-ico{display:block;width:78px;height:78px;margin:4px auto}.fc-tmp{color:#e65a00;font-weight:bold}
.sms{margin-top:10px;padding:8px 12px;border:1px dashed #f0b060;background:#fffbe9}
.news li{line-height:24px;background:url(/images/yb3/dot.gif) no-repeat 0 10px;padding-left:10px}
.airport{margin-top:10px;border:1px solid #c8d8ea;background:#fff}.airport h2{font-size:14px;padding:4px 8px}
#footer{width:960px;margin:16px auto;padding-top:10px;border-top:1px solid #c8d8ea;text-align:center;color:#888;line-height:24px}
</style>
<script type="text/javascript">
var SITE = {
  host: "/",
  city: "{city}",
  province: "{province}",
  imgPath: "/images/yb3/",
  refresh: 1800,
  version: "20121106"
};
function $(id) { return document.getElementById(id); }
function addFav(url, title) {
  try { window.external.addFavorite(url, title); }
  catch (e) { try { window.sidebar.addPanel(title, url, ""); } catch (e2) { alert("请使用 Ctrl+D 收藏本页"); } }
}
function doSearch(form) {
  var v = form.city.value.replace(/^\s+|\s+$/g, "");
  if (v == "" || v == "输入城市名") { alert("请输入城市名称"); return false; }
  return true;
}
</script>
</head>
<body>
<div id="topbar"><div class="inner">欢迎访问云图气象！ <a href="/">设为首页</a>|<a href="javascript:addFav(location.href,document.title);">加入收藏</a>|<a href="/m/">手机版</a>|<a href="/help/">帮助</a></div></div>
<div id="header">
<a class="logo" href="/"></a>
<form class="search" action="/search.php" method="get" onsubmit="return doSearch(this);">
<input type="hidden" name="f" value="1" /><input type="hidden" name="c" value="1" /><input type="hidden" name="dpc" value="1" />
<input class="ipt" type="text" name="city" value="输入城市名" onfocus="if(this.value=='输入城市名')this.value='';" />
<input class="btn" type="submit" value="" />
</form>
</div>
<div id="nav"><ul>
<li class="on"><a href="/">首页</a></li><li><a href="/china/">国内天气</a></li><li><a href="/world/">国际天气</a></li><li><a href="/radar/">雷达云图</a></li><li><a href="/warning/">预警信息</a></li><li><a href="/air/">空气质量</a></li><li><a href="/life/">生活气象</a></li><li><a href="/travel/">旅游天气</a></li><li><a href="/news/">气象资讯</a></li>
</ul></div>
)HTML";

// The portal's front-page links; the same on every page, whichever source fills it.
constexpr std::string_view kHotCities[] = {"北京", "上海", "广州",   "深圳", "天津", "重庆",
                                           "武汉", "长沙", "南京",   "杭州", "成都", "西安",
                                           "岳阳", "南昌", "哈尔滨", "昆明", "拉萨", "乌鲁木齐"};

// One search link per hot city, in the list's order, with the city name as the query.
std::string HotCities() {
  std::string out = "<dl id=\"hotcity\" class=\"clearfix\"><dt>热门城市</dt><dd>\n";
  for (std::string_view city : kHotCities)
    out +=
        Fill("<a href=\"/search.php?f=1&c=1&city={city}&dpc=1\">{city}</a>\n", {{"{city}", city}});
  return out + "</dd></dl>\n";
}

// One link per province, using the same slugs that ProvinceSlug gives the crumbs and the footer.
std::string ProvinceDirectory() {
  std::string out = "<dl id=\"provinces\" class=\"clearfix\"><dt>省份直达</dt><dd>\n";
  for (const Province& province : kProvinces)
    out += Fill("<a href=\"/sheng/{slug}.html\">{name}</a>\n",
                {{"{slug}", province.slug}, {"{name}", province.name}});
  return out + "</dd></dl>\n";
}

// Entries repeat kStations cyclically once i passes its 67 members, while the id 10100 + i keeps
// growing, so every filler line differs; i = 67 reuses 岳阳 with id 10167.
std::string StationLine(int i) {
  const Station& station = kStations[static_cast<std::size_t>(i) % std::size(kStations)];
  char id[16];
  std::snprintf(id, sizeof id, "%d", 10100 + i);
  return Fill("[{id},\"{name}\",\"{pinyin}\"],\n",
              {{"{id}", id}, {"{name}", station.name}, {"{pinyin}", station.pinyin}});
}

// Filler for the ad script; the sequence number only makes the lines differ, and FillTo cares only
// about their length.
std::string AdLine(int i) {
  char line[96];
  std::snprintf(line, sizeof line, "adQueue.push({slot:\"top\",w:960,h:90,seq:%d});\n", i);
  return line;
}

// Filler for the page tail's stats script, built the same way as the ad lines.
std::string BeaconLine(int i) {
  char line[96];
  std::snprintf(line, sizeof line, "_stat.push([\"_trackEvent\",\"city\",\"view\",%d]);\n", i);
  return line;
}

// Whatever the style, the tag starts at the same offset; only the bytes after it vary. Missing
// drops the title attribute, and the final return covers a value outside the three named styles.
std::string TitleTag(const CityRecord& city, TitleStyle style) {
  switch (style) {
    case TitleStyle::CityAndProvince:
      return "<h3 class=\"city-name\" title=\"" + city.name + "(" + city.province + ")\">";
    case TitleStyle::NameOnly:
      return "<h3 class=\"city-name\" title=\"" + city.name + "\">";
    case TitleStyle::Missing:
      return "<h3 class=\"city-name\">";
  }
  return {};
}

// A nearby row shows the neighbour's own today: night to day temperature and its condition.
std::string NearbyRowHtml(const NearbyRow& row) {
  // Every {city} gets the query name, so the link, the label and the detail title agree.
  return Fill(
      "<li><a href=\"/search.php?f=1&c=1&city={city}&dpc=1\" target=\"_blank\"><span "
      "class=\"nb-name\">{city}</span><em class=\"nb-tmp\">{low}~{high}℃</em></a><i "
      "class=\"nb-ico\" title=\"{condition}\"></i><a class=\"nb-go\" "
      "href=\"javascript:void(0);\" title=\"查看{city}七天预报\">详情</a></li>\n",
      {{"{city}", row.queryName},
       {"{low}", row.low},
       {"{high}", row.high},
       {"{condition}", row.condition}});
}

// The portal has no picture named zhenxue; its today block shows the light-snow one instead.
std::string TodayIcon(std::string_view condition) {
  // Throws for a condition without a picture; the night icon goes through the same check, and the
  // template adds "_1" to its file name.
  std::string_view icon = ConditionIconName(condition);
  Require(!icon.empty(), "a today condition has no icon");
  return icon == "zhenxue" ? "xiaoxue" : std::string(icon);
}

// Accepts "H:MM" or "HH:MM" with hours 0–23 and minutes 0–59 and returns minutes since midnight;
// anything else gives nullopt.
std::optional<int> Minutes(const std::string& clock) {
  int hours = 0;
  int minutes = 0;
  if (std::sscanf(clock.c_str(), "%2d:%2d", &hours, &minutes) != 2 || hours < 0 || hours > 23 ||
      minutes < 0 || minutes > 59)
    return std::nullopt;
  return hours * 60 + minutes;
}

// The day's length as the record gives it, else from its sunrise to its sunset; empty when the
// record has neither (a source without the sun's times leaves the cell blank).
std::string DayLength(const CityRecord& city) {
  if (!city.dayLength.empty())
    return city.dayLength;
  const std::optional<int> rise = Minutes(city.sunrise);
  const std::optional<int> set = Minutes(city.sunset);
  // A sunset before the sunrise gives an empty cell rather than a negative length.
  if (!rise || !set || *set < *rise)
    return {};
  char text[32];
  // A sunrise of "07:05" and a sunset of "17:20" give 425 and 1040 minutes, a difference of 615,
  // so "10小时15分".
  std::snprintf(text, sizeof text, "%d小时%02d分", (*set - *rise) / 60, (*set - *rise) % 60);
  return text;
}

// Renders one forecast column. `index` picks the fallback heading and must be below five, which
// AddContent checks before its loop.
std::string ForecastDayHtml(const ForecastDay& day, std::size_t index) {
  // A record's own dayIcon wins; otherwise the icon follows the day condition, and an empty result
  // either way throws.
  std::string dayIcon = day.dayIcon;
  if (dayIcon.empty())
    dayIcon = std::string(ConditionIconName(day.dayCondition));
  Require(!dayIcon.empty(), "a forecast day has no daytime icon");
  // The night half draws no picture, but its condition must still be one that the vocabulary
  // knows.
  Require(!ConditionIconName(day.nightCondition).empty(),
          "a night-time forecast condition is outside the icon vocabulary");
  return Fill(R"HTML(<div class="fc-day">
<h4>{heading}</h4>
<div class="fc-half">
<h5>白天</h5>
<i class="fc-ico" style="background:url(/images/yb3/78_78/{icon}.png) no-repeat"></i>
<ul>
<li>{dayCondition}</li>
<li class="fc-tmp">{dayTemperature}</li>
<li>{dayWind}</li>
<li>{dayForce}</li>
</ul>
</div>
<div class="fc-half">
<h5>夜间</h5>
<ul>
<li>{nightCondition}</li>
<li class="fc-tmp">{nightTemperature}</li>
<li>{nightWind}</li>
<li>{nightForce}</li>
</ul>
</div>
</div>
)HTML",
              {{"{heading}", day.heading.empty() ? kForecastHeadings[index] : day.heading},
               {"{icon}", dayIcon},
               {"{dayCondition}", day.dayCondition},
               {"{dayTemperature}", day.dayTemperature},
               {"{dayWind}", day.dayWind},
               {"{dayForce}", day.dayForce},
               {"{nightCondition}", day.nightCondition},
               {"{nightTemperature}", day.nightTemperature},
               {"{nightWind}", day.nightWind},
               {"{nightForce}", day.nightForce}});
}

void AddContent(PageWriter& page, const CityRecord& city) {
  // This text continues the loading div that BuildCityPage opens with "数据", and then closes it.
  page.Add(R"HTML(载入中，请稍候……</div>
<div id="main" class="clearfix">
<div class="col-left">
<div class="box box-nearby">
<div class="box-hd"><h2>附近城市</h2><span class="box-sub">今日天气</span></div>
<ul class="nb-list">
)HTML");
  // An empty nearby list shows a placeholder row instead of an empty list.
  if (city.nearby.empty())
    page.Add("<li class=\"nb-none\">暂无数据</li>\n");
  for (const NearbyRow& row : city.nearby)
    page.Add(NearbyRowHtml(row));
  page.Add(R"HTML(</ul>
<p class="box-more"><a href="/nearby/">更多周边城市 &gt;&gt;</a></p>
</div>
<div class="box box-hot">
<div class="box-hd"><h2>热门景点天气</h2></div>
<ul class="news">
<li><a href="/travel/zhangjiajie.html">张家界</a> 多云 3~10℃</li>
<li><a href="/travel/huangshan.html">黄山</a> 小雪 -6~2℃</li>
<li><a href="/travel/sanya.html">三亚</a> 晴 20~27℃</li>
<li><a href="/travel/lijiang.html">丽江</a> 晴 -1~14℃</li>
</ul>
</div>
</div>
<!-- 右侧主内容 -->
<div class="col-right">
)HTML");
  const TodayRecord& today = city.today;
  // TodayIcon runs while the arguments are built, so a condition without a picture throws before
  // this block is appended. Today's temperatures get their ℃ from this template.
  page.Add(Fill(
      R"HTML(<div class="crumb-bar"><h3>{province} <span class="cur">{city}</span><em class="pub"> {date}{updated}更新{credit}</em></h3></div>
<div class="today clearfix">
<div class="t-half t-day">
<h2>今天白天</h2>
<div class="t-ico"><img src="/images/yb3/180_180/{dayIcon}.png" width="180" height="180" alt="{dayCondition}" /></div>
<ul class="t-info">
<li><b class="t-tmp">{dayTemperature}℃</b></li>
<li><span class="t-lbl">体感</span><b class="t-feel">{felt}℃</b></li>
<li>{dayWind}</li>
<li>{dayLine}</li>
</ul>
</div>
<div class="t-half t-night">
<h2>今天夜间</h2>
<div class="t-ico"><img src="/images/yb3/180_180/{nightIcon}_1.png" width="180" height="180" alt="{nightCondition}" /></div>
<ul class="t-info">
<li><b class="t-tmp">{nightTemperature}℃</b></li>
<li>{nightWind}</li>
<li>{nightLine}</li>
</ul>
</div>
</div>
<div class="info clearfix">
<div class="sun">
)HTML",
      {{"{province}", city.province},
       {"{city}", city.name},
       {"{date}", city.date},
       {"{updated}", city.updated},
       {"{credit}", city.credit},
       {"{dayIcon}", TodayIcon(today.dayCondition)},
       {"{dayCondition}", today.dayCondition},
       {"{dayTemperature}", today.dayTemperature},
       {"{felt}", today.feltTemperature},
       {"{dayWind}", today.dayWind},
       {"{dayLine}", today.dayLine},
       {"{nightIcon}", TodayIcon(today.nightCondition)},
       {"{nightCondition}", today.nightCondition},
       {"{nightTemperature}", today.nightTemperature},
       {"{nightWind}", today.nightWind},
       {"{nightLine}", today.nightLine}}));

  const std::string dayLength = DayLength(city);
  // Taken right before the table, so the caption's offset can be checked against it.
  const std::size_t tableStart = page.Size();
  // The table must open this Add: "<table>", a newline and "<caption>" are the 17 ASCII bytes, the
  // same in GBK, that the check below measures.
  page.Add(Fill(R"HTML(<table>
<caption>日出日落时间</caption>
<tr><td>日出{space}{sunrise}</td><td>日落{space}{sunset}</td></tr>
<tr><td>昼长{space}{day}</td></tr>
</table>
</div>
<div class="idx">
<!-- 生活指数 begin -->
<table>
<tr><th colspan="2">生活指数</th></tr>
)HTML",
                {{"{space}", city.sunSpace},
                 {"{sunrise}", city.sunrise},
                 {"{sunset}", city.sunset},
                 {"{day}", dayLength}}));
  // Clients take the sunrise table to begin 17 bytes before its caption.
  Require(page.Find("日出日落时间", tableStart) == tableStart + 17,
          "the sunrise table does not begin 17 bytes before its marker");
  // Values are labelled by position with kIndexNames; an empty livingIndex leaves only the header
  // row.
  for (std::size_t i = 0; i < city.livingIndex.size(); ++i)
    page.Add(Fill("<tr><td>{name}</td><td>{value}</td></tr>\n",
                  {{"{name}", kIndexNames[i]}, {"{value}", city.livingIndex[i]}}));
  // This check must come before the count lookup and the heading fallback, which index
  // kChineseCounts and kForecastHeadings by the number of days.
  Require(!city.days.empty() && city.days.size() <= std::size(kForecastHeadings),
          "a city has no forecast, or more days than there are headings");
  // With three days, for example, the title reads "未来三天天气预报".
  page.Add(Fill(R"HTML(</table>
<!-- 生活指数 end -->
</div>
</div>
<div class="fc">
<div class="fc-hd"><h2>未来{count}天天气预报</h2><span class="fc-sub">每日07:30、17:30更新</span></div>
<div class="fc-list clearfix">
)HTML",
                {{"{count}", kChineseCounts[city.days.size() - 1]}}));
  for (std::size_t i = 0; i < city.days.size(); ++i)
    page.Add(ForecastDayHtml(city.days[i], i));
  // Leaves the airport block open. AddFooter fills its marquee and closes the open divs; the
  // exact-length branch closes them with its closing string instead.
  page.Add(R"HTML(</div>
</div>
<div class="sms"><a href="/sms/">订阅天气短信</a>：每天早晚两次，把天气预报发送到您的手机。</div>
<div class="box news-box">
<div class="box-hd"><h2>气象资讯</h2></div>
<ul class="news">
<li><a href="/news/1213a.html">寒潮继续南下 江南华南气温将创入冬新低</a></li>
<li><a href="/news/1213b.html">华北黄淮雾霾天气明起减弱</a></li>
<li><a href="/news/1213c.html">东北地区有小到中雪 局地大雪</a></li>
<li><a href="/news/1213d.html">冬季出行注意防寒保暖</a></li>
</ul>
</div>
<div class="airport">
<h2>机场天气滚动</h2>
)HTML");
}

void AddFooter(PageWriter& page, const CityRecord& city) {
  // Each nearby row is repeated as an airport line: a row 长沙, 多云, 3, 10 reads "长沙机场 多云 3~10℃".
  std::string airports = "<marquee scrollamount=\"2\">";
  for (const NearbyRow& row : city.nearby)
    airports += row.queryName + "机场 " + row.condition + " " + row.low + "~" + row.high + "℃　";
  page.Add(airports + "</marquee>\n</div>\n</div>\n</div>\n");
  // Opens a stats script; the beacon lines added by BuildCityPage continue it, and FillTo's
  // closing string ends it.
  page.Add(Fill(R"HTML(<div id="footer">
<p><a href="/about/">关于我们</a> | <a href="/contact/">联系方式</a> | <a href="/ads/">广告服务</a> | <a href="/sitemap/">网站地图</a> | <a href="/disclaimer/">免责声明</a> | <a href="/join/">加入我们</a></p>
<p>云图气象 版权所有 本站{city}天气预报数据仅供参考，请以当地气象部门发布为准</p>
</div>
<script type="text/javascript">
var _stat = _stat || [];
_stat.push(["_setAccount", "YT-00031"]);
_stat.push(["_trackPageview", "/search/{slug}"]);
)HTML",
                {{"{city}", city.name}, {"{slug}", ProvinceSlug(city.province)}}));
}

}  // namespace

// The order of the steps matters. Text added before a filler is absorbed by that filler, while
// text added after the last filler moves everything behind it.
std::string BuildCityPage(const CityRecord& city, const PageVariant& variant) {
  PageWriter page;
  page.Add(Fill(kHead, {{"{city}", city.name}, {"{province}", city.province}}));
  page.Add(HotCities());
  page.Add(ProvinceDirectory());
  page.Add("<script type=\"text/javascript\">\nvar stationIndex = [\n");
  // Pads the station index so the page ends one byte before kTitleTagPosition, which makes the
  // title tag begin at zero-based offset kTitleTagPosition - 1.
  page.FillTo(kTitleTagPosition - 1,
              "[0,\"\",\"\"]];\n</script>\n<div id=\"wrap\">\n<div class=\"city-hd\">",
              StationLine);
  Require(page.Size() + 1 == kTitleTagPosition, "the title tag is not where clients look for it");
  page.Add(TitleTag(city, variant.title));
  // An empty calendar line leaves an empty paragraph; the layout does not depend on its length,
  // because the next filler absorbs it.
  page.Add(Fill(R"HTML({city}</h3>
<p class="city-date">{calendar}</p>
<div class="city-tools"><a href="javascript:addFav(location.href,document.title);">收藏本页</a> | <a href="javascript:window.print();">打印</a> | <a href="/m/">手机版</a></div>
</div>
<div class="crumbs">当前位置：<a href="/">首页</a> &gt; <a href="/sheng/{slug}.html">{province}</a> &gt; {city}天气预报</div>
<div class="ad-banner">
<script type="text/javascript">
var adQueue = adQueue || [];
)HTML",
                {{"{city}", city.name},
                 {"{province}", city.province},
                 {"{calendar}", city.calendarLine},
                 {"{slug}", ProvinceSlug(city.province)}}));
  // Pads the ad script so that the ad block ends exactly at byte kContentStartAfter + 60, whatever
  // the lengths of the title and calendar. It throws when those already reach past that byte.
  page.FillTo(kContentStartAfter + 60, "</script>\n</div>\n", AdLine);
  // "数据" together with AddContent's opening text makes up the loading message.
  page.Add("<div id=\"loading\" class=\"loading\">数据");
  Require(page.Size() > kContentStartAfter, "the content starts inside the title window");
  AddContent(page, city);
  // With an exact length, the footer is left out and the tail is only beacon lines, padded to that
  // byte count.
  if (variant.exactLength) {
    page.Add("<script type=\"text/javascript\">\nvar _stat = _stat || [];\n");
    page.FillTo(*variant.exactLength, "</script>\n</div>\n</div>\n</div>\n</body>\n</html>\n",
                BeaconLine);
  } else {
    AddFooter(page, city);
    // Page lengths differ from city to city, as the footer's scripts do on the real thing.
    std::size_t spread = 0;
    // Folds the name's bytes into a number, wrapping on overflow, so the same name gives the same
    // length on every build.
    for (unsigned char byte : city.name)
      spread = spread * 31 + byte;
    // The target is 32500 plus spread modulo 1500, that is 32500 to 33999 bytes, or 1200 bytes
    // past the current size if that is larger; a name of the single byte 65 gives 32565.
    page.FillTo(std::max<std::size_t>(page.Size() + 1200, 32500 + spread % 1500),
                "</script>\n</body>\n</html>\n", BeaconLine);
  }
  return page.Take();
}

}  // namespace qc::portal
