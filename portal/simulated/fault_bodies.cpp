/*
 * Maps fault query names to city and icon fault kinds and back, and builds the body each fault
 * serves. City fault pages come from the 长沙 row renamed to the fault's name; icon faults come from
 * a real condition icon, an HTML error page, or PNGs assembled here with zlib. Bodies are built on
 * first request and cached in mutex-guarded static maps, so callers get stable references. The
 * huge city body and the endless icon body are too long to hold whole, so they are produced piece
 * by piece from any offset.
 */
#include "portal/simulated/fault_bodies.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>

#include <zlib.h>

#include "portal/page/city_page.h"
#include "portal/page/condition_icons.h"
#include "portal/page/gbk.h"
#include "portal/simulated/city_table.h"

namespace qc::portal {
namespace {

// Both lookups scan the table linearly, so the first entry with a matching name or fault wins.
struct NamedFault {
  std::string_view name;
  CityFault fault;
};
constexpr NamedFault kCityFaults[] = {
    {"fault-short", CityFault::Short},        {"fault-30000", CityFault::Exactly30000},
    {"fault-30001", CityFault::Exactly30001}, {"fault-empty", CityFault::Empty},
    {"fault-slow", CityFault::Slow},          {"fault-stall", CityFault::Stall},
    {"fault-reset", CityFault::Reset},        {"fault-huge", CityFault::Huge},
    {"fault-zero", CityFault::ZeroByte},      {"fault-redirect", CityFault::Redirect},
    {"fault-notitle", CityFault::NoTitle},    {"fault-noparen", CityFault::NoParen},
    {"fault-garbage", CityFault::Garbage},    {"fault-backtrack", CityFault::Backtrack},
};

struct NamedIconFault {
  std::string_view name;
  IconFault fault;
};
constexpr NamedIconFault kIconFaults[] = {
    {"fault-1000", IconFault::Exactly1000},    {"fault-1001", IconFault::Exactly1001},
    {"fault-errorpage", IconFault::ErrorPage}, {"fault-iconstall", IconFault::Stall},
    {"fault-icondrip", IconFault::Drip},       {"fault-iconcut", IconFault::Cut},
    {"fault-iconreset", IconFault::Reset},     {"fault-cutpng", IconFault::CutPng},
    {"fault-hugepng", IconFault::HugePng},     {"fault-endlesspng", IconFault::EndlessPng},
    {"fault-noinflate", IconFault::NoInflate},
};

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
// The picture the partial, dripping and cut icons are taken from.
constexpr char kWholeIconName[] = "qing.png";

// Pads an HTML text with a comment of spaces to exactly `length` bytes.
std::string PaddedHtml(std::string html, std::size_t length) {
  // Requires `length` to be at least the text plus seven bytes. For example, 100 bytes of text
  // padded to 120 becomes 104 after the opening, then gets 13 spaces and the 3-byte closing.
  html += "<!--";
  html.append(length - html.size() - 3, ' ');
  html += "-->";
  return html;
}

// Dereferences FindCity's result, so 长沙 must stay in the city table. Only the name and province
// change; the weather is 长沙's.
CityRecord FaultCity(std::string_view name) {
  CityRecord city = *FindCity("长沙");
  city.name = std::string(name);
  city.province = "测试";
  return city;
}

// The city is named after the fault's query name, so each fault page carries its own name wherever
// the template prints the city.
std::string ValidFaultPage(CityFault fault, TitleStyle title = TitleStyle::CityAndProvince,
                           std::optional<std::size_t> exactLength = std::nullopt) {
  PageVariant variant;
  variant.title = title;
  variant.exactLength = exactLength;
  return BuildCityPage(FaultCity(CityFaultName(fault)), variant);
}

std::string ShortPage() {
  return PaddedHtml(ToGbk("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=gb2312\" /><title>系统繁忙</title></head><body><p>服务器繁忙，"
                          "请稍后再试。</p></body></html>\n"),
                    kShortPageBytes);
}

// A linear congruential generator with a fixed seed, so every run serves the same bytes. `(state
// >> 24) % 255 + 1` lies in 1..255, so the body never holds a zero byte.
std::string GarbageBody() {
  std::string body(kGarbageBytes, '\0');
  std::uint32_t state = 20241213;
  for (char& byte : body) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(1 + (state >> 24) % 255);
  }
  return body;
}

// Appends whole fragments until at least `bytes` were added, so it can overshoot by up to one
// fragment less a byte. An 8-byte fragment with `bytes` 20 adds 3 copies, 24 bytes.
void AppendRepeated(std::string& out, std::string_view fragment, std::size_t bytes) {
  for (std::size_t end = out.size() + bytes; out.size() < end;)
    out += fragment;
}

// Everything up to "载入中" is a valid page, so the title is found and the content is cut;
// inside it, each section's text is full of the openings of its pattern and none of the
// closings.
std::string BacktrackPage() {
  std::string page = ValidFaultPage(CityFault::Backtrack);
  // Drops the valid page from the loading marker on. The marker is then written again as the first
  // cut point, followed by the flooded sections.
  page.resize(page.find(ToGbk("载入中")));
  constexpr std::size_t kMiB = 1024 * 1024;
  page += ToGbk("载入中");
  AppendRepeated(page, "<li><a href=\"/search.php?city=", kMiB);
  page += ToGbk("周边城市</ul><!-- 右侧主内容 --><h3>");
  AppendRepeated(page, "<span class=\"cur\" ", kMiB / 4);
  page += ToGbk("<h2>今天白天</h2>");
  AppendRepeated(page, "<img src=\"/images/yb3/180_180/<li>", kMiB / 2);
  page += ToGbk("<table>\n<caption>日出日落时间</caption>");
  AppendRepeated(page, "<tr><td>", kMiB);
  page += ToGbk("</table><!-- 生活指数 begin --><table>");
  AppendRepeated(page, "<tr><td>", kMiB / 4);
  page += ToGbk("</table><h2>未来天气预报</h2>");
  AppendRepeated(page, "<div><h4>", kMiB);
  page += ToGbk("<a>订阅天气短信</a><h2>机场天气滚动</h2></div></body></html>\n");
  return page;
}

std::string ZeroBytePage() {
  std::string page = ValidFaultPage(CityFault::ZeroByte);
  // The position counts from one, so the zero replaces byte index `kZeroBytePosition - 1`.
  page[kZeroBytePosition - 1] = '\0';
  return page;
}

// Empty and Redirect get no body. Slow, Stall, Reset and Huge get an ordinary valid page here,
// differing only by the fault name.
std::string BuildFaultBody(CityFault fault) {
  switch (fault) {
    case CityFault::Short:
      return ShortPage();
    case CityFault::Exactly30000:
      return ValidFaultPage(fault, TitleStyle::CityAndProvince, 30000);
    case CityFault::Exactly30001:
      return ValidFaultPage(fault, TitleStyle::CityAndProvince, 30001);
    case CityFault::Empty:
    case CityFault::Redirect:
      return {};
    case CityFault::Slow:
    case CityFault::Stall:
    case CityFault::Reset:
    case CityFault::Huge:
      return ValidFaultPage(fault);
    case CityFault::ZeroByte:
      return ZeroBytePage();
    case CityFault::NoTitle:
      return ValidFaultPage(fault, TitleStyle::Missing);
    case CityFault::NoParen:
      return ValidFaultPage(fault, TitleStyle::NameOnly);
    case CityFault::Garbage:
      return GarbageBody();
    case CityFault::Backtrack:
      return BacktrackPage();
  }
  // Reached only for a value outside the enumeration.
  return {};
}

// Served for an icon fault, so the client gets 2000 bytes of GBK HTML where it expects a PNG.
std::string ErrorPage() {
  return PaddedHtml(ToGbk("<html><head><title>500 Internal Server Error</title></head><body>"
                          "<h1>服务器内部错误</h1><p>图片服务暂时不可用，请稍后再试。</p>"
                          "</body></html>\n"),
                    2000);
}

std::string WholeIcon() {
  const auto icon = ConditionIcon(kWholeIconName);
  return std::string(icon.begin(), icon.end());
}

// Writes the most significant byte first: 13 becomes 00 00 00 0D, as PNG lengths and sizes
// require.
void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out += static_cast<char>((value >> shift) & 0xFF);
}

// A PNG chunk is a length counting only the data, the type, the data, and a CRC-32 over type and
// data together. That is 12 bytes of framing around the data.
void AppendChunk(std::string& png, std::string_view type, std::string_view data) {
  AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type) + std::string(data);
  png += typed;
  AppendBigEndian(png, static_cast<std::uint32_t>(
                           crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

// A white one-bit picture of kHugePngSide pixels square: valid, and tiny once compressed.
std::string HugePng() {
  // Each row is one filter byte plus the bits rounded up to bytes. A side of 20 gives 1 + 3 = 4
  // bytes per row.
  const std::size_t rowBytes = 1 + (kHugePngSide + 7) / 8;
  std::string raw;
  raw.reserve(rowBytes * kHugePngSide);
  for (int y = 0; y < kHugePngSide; ++y) {
    raw += '\0';  // no filter
    raw.append(rowBytes - 1, '\xFF');
  }
  // compressBound gives zlib's worst-case output size; compress2 writes the actual size back, and
  // the string is shrunk to it.
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(raw.data()), raw.size(), Z_BEST_COMPRESSION);
  packed.resize(packedSize);

  std::string header;
  AppendBigEndian(header, kHugePngSide);
  AppendBigEndian(header, kHugePngSide);
  header += std::string("\x01\x00\x00\x00\x00", 5);  // depth 1, greyscale, no interlace
  std::string png(kPngSignature);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", "");
  return png;
}

// A whole one-pixel PNG, padded with a text chunk to exactly `length` bytes.
std::string PaddedPng(std::size_t length) {
  // A single 8-bit greyscale row: filter byte 0, then pixel value 0.
  const std::string pixel("\0\0", 2);  // no filter, one black grey pixel
  uLongf packedSize = compressBound(pixel.size());
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(pixel.data()), pixel.size(), Z_BEST_COMPRESSION);
  packed.resize(packedSize);
  std::string header;
  AppendBigEndian(header, 1);
  AppendBigEndian(header, 1);
  header += std::string("\x08\x00\x00\x00\x00", 5);
  std::string png(kPngSignature);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  // The padding chunk adds 12 framing bytes and IEND is 12 bytes with no data. The text is
  // "Comment", a NUL, then dots, filling the gap exactly. `length` must cover the fixed part plus
  // those 8 bytes.
  const std::size_t fixed = png.size() + 12 + 12;  // the padding chunk's frame and IEND
  std::string text = "Comment";
  text += '\0';
  text.append(length - fixed - text.size(), '.');
  AppendChunk(png, "tEXt", text);
  AppendChunk(png, "IEND", "");
  return png;
}

// A 78-pixel RGBA picture whose every chunk is framed and checksummed as it should be, while its
// image data is bytes that no inflater takes (the first byte names no compression method).
std::string UninflatablePng() {
  std::string header;
  AppendBigEndian(header, 78);
  AppendBigEndian(header, 78);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // depth 8, RGBA, no interlace
  std::string png(kPngSignature);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", std::string(1500, '\xFF'));
  AppendChunk(png, "IEND", "");
  return png;
}

// EndlessPng stores only the signature here; EndlessBodyChunk produces the full stream. CutPng is
// the whole icon's first kCutPngBytes bytes.
std::string BuildIconFaultBody(IconFault fault) {
  switch (fault) {
    case IconFault::Exactly1000:
      return PaddedPng(1000);
    case IconFault::Exactly1001:
      return PaddedPng(1001);
    case IconFault::ErrorPage:
      return ErrorPage();
    case IconFault::Stall:
      return {};
    case IconFault::Drip:
    case IconFault::Cut:
    case IconFault::Reset:
      return WholeIcon();
    case IconFault::CutPng:
      return WholeIcon().substr(0, kCutPngBytes);
    case IconFault::HugePng:
      return HugePng();
    case IconFault::EndlessPng:
      return std::string(kPngSignature);
    case IconFault::NoInflate:
      return UninflatablePng();
  }
  return {};
}

// Repeated after the huge page's real HTML until kHugeBodyBytes is reached. It is 64 bytes long.
constexpr std::string_view kHugeFillerLine =
    "<!-- page cache block, kept for the mirror servers ........ -->\n";

}  // namespace

std::optional<CityFault> CityFaultNamed(std::string_view name) {
  for (const NamedFault& entry : kCityFaults) {
    if (entry.name == name)
      return entry.fault;
  }
  return std::nullopt;
}

std::string_view CityFaultName(CityFault fault) {
  for (const NamedFault& entry : kCityFaults) {
    if (entry.fault == fault)
      return entry.name;
  }
  return {};
}

std::optional<IconFault> IconFaultNamed(std::string_view name) {
  // A trailing "_1" is ignored, so "fault-cutpng_1" finds the same fault as "fault-cutpng". A bare
  // "_1" is left as it is.
  if (name.size() > 2 && name.substr(name.size() - 2) == "_1")
    name.remove_suffix(2);
  for (const NamedIconFault& entry : kIconFaults) {
    if (entry.name == name)
      return entry.fault;
  }
  return std::nullopt;
}

std::string_view IconFaultName(IconFault fault) {
  for (const NamedIconFault& entry : kIconFaults) {
    if (entry.fault == fault)
      return entry.name;
  }
  return {};
}

const std::string& CityFaultBody(CityFault fault) {
  // Built on first use: the backtracking page alone is megabytes, and most runs never ask.
  static std::mutex mutex;
  // The lock is held while a body is built, so concurrent first requests build it once. The
  // returned reference stays valid, because std::map never moves its elements when others are
  // inserted.
  static std::map<CityFault, std::string> bodies;
  std::lock_guard lock(mutex);
  auto found = bodies.find(fault);
  if (found == bodies.end())
    found = bodies.emplace(fault, BuildFaultBody(fault)).first;
  return found->second;
}

// Serves a slice of a virtual body of kHugeBodyBytes: the huge fault page, then filler lines. For
// a filler offset 70 bytes past the page, 70 % 64 = 6, so the slice starts at the line's seventh
// byte.
void HugeBodyChunk(std::size_t offset, std::size_t length, std::string& out) {
  const std::string& page = CityFaultBody(CityFault::Huge);
  // Clamps the slice to the virtual length; an offset at or past the end appends nothing.
  if (offset + length > kHugeBodyBytes)
    length = offset < kHugeBodyBytes ? kHugeBodyBytes - offset : 0;
  while (length > 0) {
    std::size_t piece = 0;
    if (offset < page.size()) {
      piece = std::min(length, page.size() - offset);
      out.append(page, offset, piece);
    } else {
      std::size_t inLine = (offset - page.size()) % kHugeFillerLine.size();
      piece = std::min(length, kHugeFillerLine.size() - inLine);
      out.append(kHugeFillerLine.substr(inLine, piece));
    }
    offset += piece;
    length -= piece;
  }
}

std::string RedirectLocation() {
  std::string location = "/search.php?f=1&c=1&city=";
  // Percent-encodes each GBK byte as "%XX" in upper-case hex. The 4-byte buffer holds three
  // characters and the terminator.
  for (unsigned char byte : ToGbk("北京")) {
    char escaped[4];
    std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
    location += escaped;
  }
  return location + "&dpc=1";
}

// Caches icon bodies the same way CityFaultBody caches city bodies, under its own mutex.
const std::string& IconFaultBody(IconFault fault) {
  static std::mutex mutex;
  static std::map<IconFault, std::string> bodies;
  std::lock_guard lock(mutex);
  auto found = bodies.find(fault);
  if (found == bodies.end())
    found = bodies.emplace(fault, BuildIconFaultBody(fault)).first;
  return found->second;
}

// The stream has no end: the PNG signature, then the filler line repeated for any offset. Offset
// 10 is byte 2 of the first filler line.
void EndlessBodyChunk(std::size_t offset, std::size_t length, std::string& out) {
  static constexpr std::string_view kFiller = "endless icon body, never finished.......\n";
  while (length > 0) {
    std::size_t piece = 0;
    if (offset < kPngSignature.size()) {
      piece = std::min(length, kPngSignature.size() - offset);
      out.append(kPngSignature.substr(offset, piece));
    } else {
      const std::size_t inLine = (offset - kPngSignature.size()) % kFiller.size();
      piece = std::min(length, kFiller.size() - inLine);
      out.append(kFiller.substr(inLine, piece));
    }
    offset += piece;
    length -= piece;
  }
}

}  // namespace qc::portal
