#include "drawing/picture_bounds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qc {
namespace {

constexpr std::int64_t kMaxSide = 16384;
constexpr std::int64_t kMaxPixels = std::int64_t{64} << 20;
// No format read here packs more than about 8000 pixels into a byte (a one-bit PNG of a single
// colour comes closest), so a larger claim is a lie; below the floor the cost of believing it
// is small anyway. Without this a 35-byte GIF makes a reader clear 128 MB.
constexpr std::int64_t kMaxPixelsPerByte = 8192;
constexpr std::int64_t kAlwaysPlausiblePixels = std::int64_t{1} << 20;
// An icon file names its images in a directory of 16-byte entries; more than this is no icon.
constexpr std::size_t kMaxIconImages = 256;

using Bytes8 = std::span<const std::uint8_t>;

std::int64_t Le16(Bytes8 b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}
std::int64_t Le32(Bytes8 b, std::size_t at) {
  return std::int64_t{b[at]} | (std::int64_t{b[at + 1]} << 8) | (std::int64_t{b[at + 2]} << 16) |
         (std::int64_t{b[at + 3]} << 24);
}
std::int64_t LeSigned32(Bytes8 b, std::size_t at) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Le32(b, at)));
}
std::int64_t Be16(Bytes8 b, std::size_t at) {
  return (b[at] << 8) | b[at + 1];
}
std::int64_t Be32(Bytes8 b, std::size_t at) {
  return (std::int64_t{b[at]} << 24) | (std::int64_t{b[at + 1]} << 16) |
         (std::int64_t{b[at + 2]} << 8) | b[at + 3];
}

PictureExtent Wider(PictureExtent a, PictureExtent b) {
  return {std::max(a.width, b.width), std::max(a.height, b.height)};
}

std::optional<PictureExtent> GifExtent(Bytes8 gif) {
  if (gif.size() < 13)
    return std::nullopt;
  const PictureExtent screen{Le16(gif, 6), Le16(gif, 8)};
  const std::uint8_t flags = gif[10];
  std::size_t at = 13 + ((flags & 0x80) ? std::size_t{3} << ((flags & 7) + 1) : 0);
  while (at < gif.size()) {
    const std::uint8_t block = gif[at];
    if (block == 0x2C) {
      if (at + 9 >= gif.size())
        break;
      return Wider(screen,
                   {Le16(gif, at + 1) + Le16(gif, at + 5), Le16(gif, at + 3) + Le16(gif, at + 7)});
    }
    if (block != 0x21)
      break;
    at += 2;  // the extension's introducer and label, then its sub-blocks up to an empty one
    while (at < gif.size()) {
      const int length = gif[at];
      at += 1 + length;
      if (length == 0)
        break;
    }
  }
  return screen;
}

std::optional<PictureExtent> PngExtent(Bytes8 png) {
  static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 24 || std::memcmp(png.data(), kSignature, 8) != 0 ||
      std::memcmp(png.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  return PictureExtent{Be32(png, 16), Be32(png, 20)};
}

// A BITMAPINFOHEADER or BITMAPCOREHEADER at the start of info.
std::optional<PictureExtent> DibExtent(Bytes8 info) {
  if (info.size() < 12)
    return std::nullopt;
  const std::int64_t size = Le32(info, 0);
  if (size == 12)
    return PictureExtent{Le16(info, 4), Le16(info, 6)};
  if (size < 16)
    return std::nullopt;
  return PictureExtent{std::abs(LeSigned32(info, 4)), std::abs(LeSigned32(info, 8))};
}

std::optional<PictureExtent> BmpExtent(Bytes8 bmp) {
  if (bmp.size() < 14)
    return std::nullopt;
  return DibExtent(bmp.subspan(14));
}

std::optional<PictureExtent> JpegExtent(Bytes8 jpeg) {
  std::size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (jpeg[at] != 0xFF)
      return std::nullopt;
    const std::uint8_t marker = jpeg[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
      at += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9)  // the scan starts before any frame: no size
      return std::nullopt;
    const std::size_t length = static_cast<std::size_t>(Be16(jpeg, at + 2));
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > jpeg.size())
        return std::nullopt;
      // Height 0 defers it to a later marker, which nothing here reads: not believed.
      return PictureExtent{Be16(jpeg, at + 7), Be16(jpeg, at + 5)};
    }
    if (length < 2)
      return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<PictureExtent> IconExtent(Bytes8 icon) {
  if (icon.size() < 6)
    return std::nullopt;
  const std::size_t count = static_cast<std::size_t>(Le16(icon, 4));
  if (count == 0 || count > kMaxIconImages || icon.size() < 6 + 16 * count)
    return std::nullopt;
  PictureExtent largest;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    // A size byte of 0 stands for 256.
    largest =
        Wider(largest, {icon[entry] ? icon[entry] : 256, icon[entry + 1] ? icon[entry + 1] : 256});
    const std::int64_t offset = Le32(icon, entry + 12);
    if (offset >= std::int64_t(icon.size()))
      continue;
    const Bytes8 image = icon.subspan(static_cast<std::size_t>(offset));
    if (std::optional<PictureExtent> png = PngExtent(image)) {
      largest = Wider(largest, *png);
    } else if (std::optional<PictureExtent> dib = DibExtent(image)) {
      // The height of an icon's bitmap counts its mask too.
      largest = Wider(largest, {dib->width, (dib->height + 1) / 2});
    }
  }
  return largest;
}

}  // namespace

bool PlausibleExtent(std::int64_t width, std::int64_t height, std::size_t byteCount) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return false;
  const std::int64_t pixels = width * height;
  return pixels <= kMaxPixels &&
         (pixels <= kAlwaysPlausiblePixels ||
          static_cast<std::uint64_t>(pixels / kMaxPixelsPerByte) <= byteCount);
}

std::optional<PictureExtent> ClaimedExtent(std::span<const std::uint8_t> bytes,
                                           std::string_view format) {
  if (format == "GIF")
    return GifExtent(bytes);
  if (format == "PNG")
    return PngExtent(bytes);
  if (format == "BMP")
    return BmpExtent(bytes);
  if (format == "JPEG")
    return JpegExtent(bytes);
  if (format == "ICO" || format == "CUR")
    return IconExtent(bytes);
  return std::nullopt;
}

}  // namespace qc
