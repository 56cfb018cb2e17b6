/*
 * Reproduces the program's page scraping so tests can check what it would see. Scrape cuts the
 * bytes at the first NUL and accepts only pages longer than 30000 bytes. It reads the title from a
 * fixed byte window, then cuts a content span between two markers. Each section is then sliced out
 * of that span by its own markers and matched with lazy Boost patterns that are converted to GBK
 * first. Positions are 1-based, and FindText steps over whole GBK characters. IconRequestsFor
 * turns a scraped page into the icon names the client fetches; results stay GBK until Utf8
 * converts them.
 */
#include "client_scrape.h"

#include <boost/regex.hpp>

#include "portal/page/condition_words.h"
#include "portal/page/gbk.h"
#include "portal/simulated/city_table.h"
#include "support/gbk_literal.h"

namespace qc::portal::test {
namespace {

// The title capture includes the quotes, running up to the first '>' after the tag opens.
constexpr std::string_view kTitlePattern = "<h3.*?title=(.*?)>";
// Five groups: the city in the link, the span's text, the text after it, and two title attributes.
constexpr std::string_view kNearbyPattern =
    "city=(.*?)&dpc=1.*?<span.*?>(.*?)</span>.*?>(.*?)<.*?title=(.*?)>.*?title=(.*?)>";
constexpr std::string_view kRegionPattern = "右侧主内容.*?<h3>(.*?)<span.*?>(.*?)</span>.*?>(.*?)<";
// Nine groups: day icon, temperature, felt temperature, two lines, night icon, night temperature,
// two lines.
constexpr std::string_view kTodayPattern =
    "今天白天.*?180_180/(.*?)png.*?<li>.*?>(.*?)℃.*?体感</span>.*?>(.*?)℃.*?<li>(.*?)</"
    "li>.*?<li>(.*?)</li>.*?今天夜间.*?180_180/(.*?)png.*?<li><.*?>(.*?)℃.*?<li>(.*?)</"
    "li>.*?<li>(.*?)</li>";
constexpr std::string_view kCellPattern = "<td>(.*?)</td>";
constexpr std::string_view kPairPattern = "<td>(.*?)</td>.*?<td>(.*?)</td>";
// Twelve groups per day: date, day label, icon address, five day cells, night label and its cells.
constexpr std::string_view kDayPattern =
    "<h4>(.*?)</h4>.*?<h5>(.*?)</h5>.*?url(.*?)png.*?<li>(.*?)</li>.*?<li.*?>(.*?)</li>.*?<li>(.*?)"
    "</li>.*?<li>(.*?)</li>.*?<h5>(.*?)</h5>.*?<li>(.*?)</li>.*?<li.*?>(.*?)</li>.*?<li>(.*?)</"
    "li>.*?<li>(.*?)</li>";

// Bytes start..start+n-1 (1-based); empty when the range starts outside the text or n <= 0.
std::string Mid(const std::string& text, int start, int n) {
  // Mid("abcdef", 2, 3) is "bcd". A range running past the end is clamped by substr, so Mid("abc",
  // 2, 10) is "bc".
  if (start < 1 || start > static_cast<int>(text.size()) || n <= 0)
    return {};
  return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(n));
}

// Unmatched groups become empty strings, so group indexes stay fixed for callers.
Groups ToGroups(const boost::smatch& match) {
  Groups groups;
  for (std::size_t k = 0; k < match.size(); ++k)
    groups.push_back(match[k].matched ? match[k].str() : std::string());
  return groups;
}

Groups SearchFirst(std::string_view pattern, const std::string& text) {
  // The pattern is converted to GBK so that its Chinese literals match the page's bytes.
  const boost::regex re(Gbk(pattern));
  boost::smatch match;
  // No match gives empty Groups rather than empty strings, so callers check empty() before
  // indexing.
  if (text.empty() || !boost::regex_search(text.cbegin(), text.cend(), match, re))
    return {};
  return ToGroups(match);
}

// Successive matches, each search treating the end of the previous match as the start of text.
std::vector<Groups> SearchAll(std::string_view pattern, const std::string& text) {
  const boost::regex re(Gbk(pattern));
  std::vector<Groups> all;
  auto from = text.cbegin();
  boost::smatch match;
  while (from != text.cend() && boost::regex_search(from, text.cend(), match, re)) {
    all.push_back(ToGroups(match));
    // A zero-length match would be found again at the same place forever.
    if (match[0].length() == 0)
      break;
    // Each search starts at the end of the previous match, so matches never overlap.
    from = match[0].second;
  }
  return all;
}

std::string RemoveSpaces(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    // A byte of 0x80 or more starts a two-byte character. A lone lead byte at the end is clamped
    // to one by substr.
    std::size_t width = byte >= 0x80 ? 2 : 1;
    std::string_view character = std::string_view(text).substr(i, width);
    // Removes ASCII spaces and the two-byte character given as a literal; every other character is
    // copied whole.
    if (character != " " && character != "\xA1\xA1")
      out += character;
    i += width;
  }
  return out;
}

}  // namespace

int FindText(std::string_view text, std::string_view sought, int start) {
  // A start of 1 or less searches from the beginning.
  std::size_t at = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
  while (at + sought.size() <= text.size()) {
    if (text.substr(at, sought.size()) == sought)
      return static_cast<int>(at) + 1;
    // Stepping by whole characters keeps a match from starting on a trailing byte. The result is a
    // 1-based position, or -1 when nothing is found.
    at += static_cast<unsigned char>(text[at]) >= 0x80 ? 2 : 1;
  }
  return -1;
}

ScrapedPage Scrape(const std::string& bytes) {
  ScrapedPage scraped;
  // With no NUL, find gives npos and substr keeps the whole string.
  const std::string page = bytes.substr(0, bytes.find('\0'));
  // A 30000-byte page is rejected and a 30001-byte page accepted; a rejected page leaves every
  // other field empty.
  scraped.accepted = page.size() > 30000;
  if (!scraped.accepted)
    return scraped;
  Groups title = SearchFirst(kTitlePattern, Mid(page, 18000, 1000));
  if (!title.empty())
    scraped.title = title[1];

  const int p1 = FindText(page, Gbk("载入中"));
  const int p2 = FindText(page, Gbk("机场天气滚动"));
  // If either marker is missing, or p2 comes before p1, the content is empty and every later
  // section comes out empty.
  scraped.content = p1 < 0 || p2 < 0 ? std::string() : Mid(page, p1, p2 - p1);
  const std::string& content = scraped.content;

  const int q = FindText(content, Gbk("周边城市"));
  // Nearby rows are searched only in the first q bytes, ending at the first byte of the 周边城市
  // marker. A missing marker (-1) searches nothing.
  scraped.nearby = SearchAll(kNearbyPattern, q < 1 ? std::string() : content.substr(0, q));
  scraped.region = SearchFirst(kRegionPattern, content);
  scraped.today = SearchFirst(kTodayPattern, content);

  // The slice starts 17 bytes before the marker; a missing marker gives -18 and no cells. With the
  // marker at 120 and "</table>" at 400, the cells come from Mid(content, 103, 297).
  const int s = FindText(content, Gbk("日出日落时间")) - 17;
  const int e = FindText(content, "</table>", s);
  for (const Groups& cell : SearchAll(kCellPattern, s < 1 ? std::string() : Mid(content, s, e - s)))
    scraped.sunCells.push_back(RemoveSpaces(cell[1]));

  const int z = FindText(content, Gbk("<!-- 生活指数 begin -->"));
  if (z > 0)
    scraped.livingIndex =
        SearchAll(kPairPattern, Mid(content, z, FindText(content, "</table>", z) - z));

  const int fs = FindText(content, Gbk("未来"));
  // The end marker is looked for only after the start marker, and the days are scraped only when
  // it lies after it.
  const int fe = fs < 0 ? -1 : FindText(content, Gbk("订阅天气短信"), fs);
  if (fs > 0 && fe > fs)
    scraped.days = SearchAll(kDayPattern, Mid(content, fs, fe - fs));
  return scraped;
}

std::string RecordedName(const std::string& title) {
  // Strips the first and last bytes, the quotes; a title of two bytes or less yields an empty
  // name.
  const std::string unquoted = title.size() > 2 ? title.substr(1, title.size() - 2) : "";
  const int p = FindText(unquoted, "(");
  // A title with no "(" gives -1, and one starting with "(" gives an empty prefix, so both yield
  // "". For "\"岳阳(湖南)\"" the result is 岳阳.
  return p < 1 ? std::string() : unquoted.substr(0, static_cast<std::size_t>(p - 1));
}

std::vector<std::string> IconRequestsFor(const ScrapedPage& page) {
  // The server has no zhenxue icon, so the client asks for xiaoxue instead.
  auto substitute = [](std::string name) { return name == "zhenxue" ? "xiaoxue" : name; };
  auto withoutPng = [](const std::string& group) {
    // A today group ends with the dot; the client appends "png" and asks for NAME.png.
    return group.empty() ? group : group.substr(0, group.size() - 1);
  };
  std::vector<std::string> names;
  if (!page.today.empty()) {
    names.push_back(withoutPng(page.today[1]));
    names.push_back(withoutPng(page.today[6]));
  }
  for (const Groups& day : page.days) {
    const std::string& address = day[3];
    const std::size_t slash = address.rfind('/');
    names.push_back(slash == std::string::npos
                        ? std::string()
                        : substitute(address.substr(slash + 1, address.size() - slash - 2)));
    // The night icon comes from the condition word rather than an address, and is always requested
    // in its "_1" form.
    names.push_back(substitute(std::string(ConditionIconName(Utf8(day[9])))) + "_1");
  }
  return names;
}

std::string Gbk(std::string_view utf8) {
  return ToGbk(utf8);
}

std::string Utf8(std::string_view gbk) {
  // Qualified so that it calls the support library's converter, not this overload.
  return qc::test::Utf8(std::string(gbk));
}

std::vector<std::string> Utf8(const Groups& groups) {
  std::vector<std::string> out;
  for (const std::string& group : groups)
    out.push_back(Utf8(group));
  return out;
}

}  // namespace qc::portal::test
