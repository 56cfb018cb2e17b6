#pragma once
// Small pictures for the drawing tests, made here byte by byte so that both platforms read the
// very same files: BMP, icon and cursor, PNG, GIF, PCX and one JPEG. And pixel measurements of a
// panel's image.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string_view>
#include <vector>

#include "drawing/colour.h"
#include "drawing/draw_panel.h"
#include "drawing/panel_canvas.h"
#include "primitives/text.h"

namespace qc::test {

// A colour with its alpha as the files here hold it: 0xAARRGGBB, not premultiplied.
using Argb = std::uint32_t;

constexpr Argb ToArgb(Colour c) {
  return 0xFF000000u | (std::uint32_t(RedOf(c)) << 16) | (std::uint32_t(GreenOf(c)) << 8) |
         std::uint32_t(BlueOf(c));
}
constexpr int AlphaOf(Argb c) {
  return int(c >> 24);
}
constexpr int ArgbRed(Argb c) {
  return int((c >> 16) & 0xFF);
}
constexpr int ArgbGreen(Argb c) {
  return int((c >> 8) & 0xFF);
}
constexpr int ArgbBlue(Argb c) {
  return int(c & 0xFF);
}

// A picture as rows of pixels, top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Argb> pixels;

  Argb& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
  Argb At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

inline Picture Solid(int w, int h, Argb colour) {
  return {w, h, std::vector<Argb>(std::size_t(w) * h, colour)};
}

namespace detail {
inline void Put16(Bytes& out, std::uint32_t v) {
  out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
}
inline void Put32(Bytes& out, std::uint32_t v) {
  out.insert(out.end(),
             {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}
inline void PutBe32(Bytes& out, std::uint32_t v) {
  out.insert(out.end(),
             {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}
// Rows bottom-up, 4 bytes a pixel in the order blue, green, red, alpha.
inline void PutBottomUpPixels(Bytes& out, const Picture& p) {
  for (int y = p.height - 1; y >= 0; --y)
    for (int x = 0; x < p.width; ++x)
      Put32(out, p.At(x, y));
}
}  // namespace detail

// A 32-bit BMP. With any pixel not opaque it carries an alpha mask (a version 4 header), which
// a reader then honours, so that a test can see the alpha being dropped where it must be.
inline Bytes EncodeBmp(const Picture& p) {
  using namespace detail;
  bool alpha = false;
  for (Argb c : p.pixels)
    alpha = alpha || AlphaOf(c) != 255;
  const std::uint32_t info = alpha ? 108 : 40;
  const std::uint32_t offset = 14 + info;
  const std::uint32_t size = offset + std::uint32_t(p.width) * p.height * 4;
  Bytes out = {'B', 'M'};
  Put32(out, size);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, info);
  Put32(out, std::uint32_t(p.width));
  Put32(out, std::uint32_t(p.height));
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, alpha ? 3 : 0);  // BI_BITFIELDS : BI_RGB
  Put32(out, size - offset);
  for (int i = 0; i < 4; ++i)
    Put32(out, i < 2 ? 2835 : 0);  // 72 dpi; no palette
  if (alpha) {
    for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
      Put32(out, mask);
    Put32(out, 0x73524742);               // 'sRGB'
    out.resize(out.size() + 36 + 12, 0);  // end points and gammas, unused for sRGB
  }
  PutBottomUpPixels(out, p);
  return out;
}

// An icon file (type 1) or a cursor file (type 2) of one 32-bit image with an all-clear AND
// mask, so the image's own alpha is its transparency. A cursor keeps a hot spot where an icon
// keeps planes and bit count; these keep 1 and 32 there either way.
inline Bytes EncodeIcon(const Picture& p, int type = 1) {
  using namespace detail;
  const std::uint32_t maskStride = std::uint32_t((p.width + 31) / 32 * 4);
  const std::uint32_t image = 40 + std::uint32_t(p.width) * p.height * 4 + maskStride * p.height;
  Bytes out;
  Put16(out, 0);
  Put16(out, std::uint32_t(type));
  Put16(out, 1);
  out.insert(out.end(), {std::uint8_t(p.width), std::uint8_t(p.height), 0, 0});
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, image);
  Put32(out, 22);
  Put32(out, 40);
  Put32(out, std::uint32_t(p.width));
  Put32(out, std::uint32_t(p.height) * 2);  // the colour rows and the mask rows
  Put16(out, 1);
  Put16(out, 32);
  for (int i = 0; i < 6; ++i)
    Put32(out, 0);
  PutBottomUpPixels(out, p);
  out.resize(out.size() + maskStride * p.height, 0);
  return out;
}
inline Bytes EncodeCursor(const Picture& p) {
  return EncodeIcon(p, 2);
}

// A PNG of 8-bit RGBA, its image data in stored (uncompressed) deflate blocks.
inline Bytes EncodePng(const Picture& p) {
  using namespace detail;
  static const std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](std::string_view type, const Bytes& data) {
    PutBe32(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = start; i < out.size(); ++i)
      crc = kCrcTable[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
    PutBe32(out, crc ^ 0xFFFFFFFFu);
  };
  Bytes header;
  PutBe32(header, std::uint32_t(p.width));
  PutBe32(header, std::uint32_t(p.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  chunk("IHDR", header);
  Bytes raw;
  for (int y = 0; y < p.height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < p.width; ++x) {
      const Argb c = p.At(x, y);
      raw.insert(raw.end(), {std::uint8_t(ArgbRed(c)), std::uint8_t(ArgbGreen(c)),
                             std::uint8_t(ArgbBlue(c)), std::uint8_t(AlphaOf(c))});
    }
  }
  Bytes zlib = {0x78, 0x01};
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    zlib.push_back(at + n >= raw.size() ? 1 : 0);
    Put16(zlib, std::uint32_t(n));
    Put16(zlib, std::uint32_t(~n & 0xFFFF));
    zlib.insert(zlib.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
  }
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(zlib, (b << 16) | a);
  chunk("IDAT", zlib);
  chunk("IEND", {});
  return out;
}

// An 8 x 8 JPEG of solid blue, as a common encoder writes it at quality 90.
inline Bytes SolidBlueJpeg() {
  static const std::string_view kBytes(
      "\xFF\xD8\xFF\xE0\x00\x10\x4A\x46\x49\x46\x00\x01\x01\x01\x00\x60\x00\x60\x00\x00\xFF\xDB"
      "\x00\x43\x00\x03\x02\x02\x03\x02\x02\x03\x03\x03\x03\x04\x03\x03\x04\x05\x08\x05\x05\x04"
      "\x04\x05\x0A\x07\x07\x06\x08\x0C\x0A\x0C\x0C\x0B\x0A\x0B\x0B\x0D\x0E\x12\x10\x0D\x0E\x11"
      "\x0E\x0B\x0B\x10\x16\x10\x11\x13\x14\x15\x15\x15\x0C\x0F\x17\x18\x16\x14\x18\x12\x14\x15"
      "\x14\xFF\xDB\x00\x43\x01\x03\x04\x04\x05\x04\x05\x09\x05\x05\x09\x14\x0D\x0B\x0D\x14\x14"
      "\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14"
      "\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14"
      "\x14\x14\x14\x14\xFF\xC0\x00\x11\x08\x00\x08\x00\x08\x03\x01\x22\x00\x02\x11\x01\x03\x11"
      "\x01\xFF\xC4\x00\x1F\x00\x00\x01\x05\x01\x01\x01\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\xFF\xC4\x00\xB5\x10\x00\x02\x01\x03\x03"
      "\x02\x04\x03\x05\x05\x04\x04\x00\x00\x01\x7D\x01\x02\x03\x00\x04\x11\x05\x12\x21\x31\x41"
      "\x06\x13\x51\x61\x07\x22\x71\x14\x32\x81\x91\xA1\x08\x23\x42\xB1\xC1\x15\x52\xD1\xF0\x24"
      "\x33\x62\x72\x82\x09\x0A\x16\x17\x18\x19\x1A\x25\x26\x27\x28\x29\x2A\x34\x35\x36\x37\x38"
      "\x39\x3A\x43\x44\x45\x46\x47\x48\x49\x4A\x53\x54\x55\x56\x57\x58\x59\x5A\x63\x64\x65\x66"
      "\x67\x68\x69\x6A\x73\x74\x75\x76\x77\x78\x79\x7A\x83\x84\x85\x86\x87\x88\x89\x8A\x92\x93"
      "\x94\x95\x96\x97\x98\x99\x9A\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xB2\xB3\xB4\xB5\xB6\xB7"
      "\xB8\xB9\xBA\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xE1"
      "\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFF\xC4\x00"
      "\x1F\x01\x00\x03\x01\x01\x01\x01\x01\x01\x01\x01\x01\x00\x00\x00\x00\x00\x00\x01\x02\x03"
      "\x04\x05\x06\x07\x08\x09\x0A\x0B\xFF\xC4\x00\xB5\x11\x00\x02\x01\x02\x04\x04\x03\x04\x07"
      "\x05\x04\x04\x00\x01\x02\x77\x00\x01\x02\x03\x11\x04\x05\x21\x31\x06\x12\x41\x51\x07\x61"
      "\x71\x13\x22\x32\x81\x08\x14\x42\x91\xA1\xB1\xC1\x09\x23\x33\x52\xF0\x15\x62\x72\xD1\x0A"
      "\x16\x24\x34\xE1\x25\xF1\x17\x18\x19\x1A\x26\x27\x28\x29\x2A\x35\x36\x37\x38\x39\x3A\x43"
      "\x44\x45\x46\x47\x48\x49\x4A\x53\x54\x55\x56\x57\x58\x59\x5A\x63\x64\x65\x66\x67\x68\x69"
      "\x6A\x73\x74\x75\x76\x77\x78\x79\x7A\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x92\x93\x94\x95"
      "\x96\x97\x98\x99\x9A\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9"
      "\xBA\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xE2\xE3\xE4"
      "\xE5\xE6\xE7\xE8\xE9\xEA\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFF\xDA\x00\x0C\x03\x01\x00"
      "\x02\x11\x03\x11\x00\x3F\x00\xFC\xF7\xA2\x8A\x2B\xFD\x53\x3E\x1C\xFF\xD9",
      634);
  return Bytes(kBytes.begin(), kBytes.end());
}

// A GIF with a one-pixel frame of the given colour; by default a 1 x 1 picture.
inline Bytes OnePixelGif(bool version89, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         int screenWidth = 1, int screenHeight = 1, int frameLeft = 0,
                         int frameTop = 0) {
  Bytes gif = {'G', 'I', 'F', '8', std::uint8_t(version89 ? '9' : '7'), 'a'};
  auto word = [&](int v) { gif.insert(gif.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
  word(screenWidth);
  word(screenHeight);
  gif.insert(gif.end(), {0x80, 0, 0});  // a global table of two colours
  gif.insert(gif.end(), {r, g, b, 0, 0, 0});
  gif.push_back(0x2C);
  word(frameLeft);
  word(frameTop);
  word(1);
  word(1);
  // No local table; LZW minimum code size 2: clear, index 0, end.
  gif.insert(gif.end(), {0, 2, 2, 0x44, 0x01, 0, 0x3B});
  return gif;
}

struct PcxHeader {
  int version = 5;
  int bits = 8;
  int planes = 1;
  int width = 1;
  int height = 1;
  int bytesPerLine = 2;
};

// A PCX file: header, the given run-length stream, then the optional 256-colour palette.
inline Bytes MakePcx(const PcxHeader& h, std::initializer_list<int> stream,
                     const std::vector<Argb>& headerPalette = {},
                     const std::vector<Argb>& palette256 = {}) {
  Bytes pcx(128, 0);
  auto word = [&](int at, int v) {
    pcx[at] = std::uint8_t(v & 0xFF);
    pcx[at + 1] = std::uint8_t(v >> 8);
  };
  pcx[0] = 0x0A;
  pcx[1] = std::uint8_t(h.version);
  pcx[2] = 1;
  pcx[3] = std::uint8_t(h.bits);
  word(8, h.width - 1);
  word(10, h.height - 1);
  pcx[65] = std::uint8_t(h.planes);
  word(66, h.bytesPerLine);
  for (std::size_t i = 0; i < headerPalette.size() && i < 16; ++i) {
    pcx[16 + 3 * i] = std::uint8_t(ArgbRed(headerPalette[i]));
    pcx[17 + 3 * i] = std::uint8_t(ArgbGreen(headerPalette[i]));
    pcx[18 + 3 * i] = std::uint8_t(ArgbBlue(headerPalette[i]));
  }
  for (int b : stream)
    pcx.push_back(std::uint8_t(b));
  if (!palette256.empty()) {
    pcx.push_back(0x0C);
    for (int i = 0; i < 256; ++i) {
      Argb c = i < int(palette256.size()) ? palette256[i] : 0;
      pcx.insert(pcx.end(),
                 {std::uint8_t(ArgbRed(c)), std::uint8_t(ArgbGreen(c)), std::uint8_t(ArgbBlue(c))});
    }
  }
  return pcx;
}

// A rectangle of pixels; the default one is empty.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
  friend void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
  }
  bool Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

// A panel's pixels as 0xFFRRGGBB, whatever the platform keeps in the top byte.
inline PixelRows PanelRows(const DrawPanel& panel) {
  return panel.Canvas().Rows();
}
inline std::vector<Argb> Snapshot(const DrawPanel& panel) {
  const PixelRows rows = PanelRows(panel);
  std::vector<Argb> pixels;
  for (int y = 0; y < rows.height; ++y)
    for (int x = 0; x < rows.width; ++x)
      pixels.push_back(rows.At(x, y));
  return pixels;
}

// The smallest rectangle holding every pixel of exactly this colour; empty when there is none.
inline Rect BoundsOf(const PixelRows& rows, Argb colour, Rect within = {0, 0, 1 << 30, 1 << 30}) {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  for (int y = std::max(0, within.y); y < std::min(rows.height, within.y + within.height); ++y)
    for (int x = std::max(0, within.x); x < std::min(rows.width, within.x + within.width); ++x)
      if (rows.At(x, y) == (colour | 0xFF000000u)) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
  return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}
inline Rect BoundsOf(const DrawPanel& panel, Argb colour) {
  return BoundsOf(PanelRows(panel), colour);
}

inline int CountOf(const PixelRows& rows, Argb colour) {
  int count = 0;
  for (int y = 0; y < rows.height; ++y)
    for (int x = 0; x < rows.width; ++x)
      count += rows.At(x, y) == (colour | 0xFF000000u);
  return count;
}
inline int CountOf(const DrawPanel& panel, Argb colour) {
  return CountOf(PanelRows(panel), colour);
}

}  // namespace qc::test
