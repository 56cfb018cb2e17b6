/*
 * Checks the function that cuts single icons out of the embedded icon stream. StripIcon takes the
 * stream, an index and optionally a background colour, and returns a 35 x 32 BMP or nothing. The
 * tests read the colour sheet and its mask straight from the stream through the offsets below,
 * then compare them pixel by pixel with what the platform decoder makes of each result. Other
 * tests check the headers written and show that bad indexes, damaged fields, truncations and
 * random header damage give either nothing or a whole bitmap.
 */
#include "drawing/icon_strip.h"
#include "drawing/picture_decoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace qc {
namespace {

// Where the embedded stream keeps its parts: the reader must agree with these, and the tests
// read the pictures through them independently of it.
constexpr std::size_t kListAt = 8;
constexpr std::size_t kColourAt = 36;
constexpr std::size_t kColourPixelsAt = kColourAt + 54;
constexpr std::size_t kMaskAt = 250970;
constexpr std::size_t kMaskPixelsAt = kMaskAt + 62;
// The sheet is 4 cells across and 14 down: 4 x 35 = 140 pixels wide and 14 x 32 = 448 high, room
// for the 54 icons at four a row.
constexpr int kSheetHeight = 448;
constexpr int kCellW = 35;
constexpr int kCellH = 32;
// 54 header bytes plus 32-bit pixels: 54 + 35 x 32 x 4 = 4534.
constexpr std::size_t kIconBmpSize = 54 + kCellW * kCellH * 4;

const Colour kMagenta = Rgb(0xFF00FF);

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
  friend void PrintTo(const Pixel& p, std::ostream* os) {
    *os << "rgb(" << p.r << "," << p.g << "," << p.b << ")";
  }
};

// Colour rows are stored bottom-up at 4 bytes a pixel, so sheet row y lies at stored row 447 - y,
// with rows 560 bytes apart; each pixel's bytes run blue, green, red, hence the reversed read.
Pixel SheetPixel(std::span<const std::uint8_t> strip, int x, int y) {
  const std::uint8_t* p = strip.data() + kColourPixelsAt +
                          static_cast<std::size_t>(kSheetHeight - 1 - y) * 140 * 4 + x * 4;
  return {p[2], p[1], p[0]};
}

// The mask has one bit a pixel, leftmost pixel in the top bit, in bottom-up rows of 20 bytes (140
// bits rounded up to whole 4-byte words). For x = 37 it is bit 0x04 of byte 4.
bool SheetTransparent(std::span<const std::uint8_t> strip, int x, int y) {
  const std::uint8_t row = strip[kMaskPixelsAt + (kSheetHeight - 1 - y) * 20 + x / 8];
  return (row & (0x80 >> (x % 8))) != 0;
}

// Through the platform's own reader, as a panel draws it.
DecodedPicture Decode(const Bytes& bmp) {
  return DecodePicture(bmp);
}

// The top byte of the decoded word is dropped, so only colour is compared.
Pixel At(const DecodedPicture& image, int x, int y) {
  const std::uint32_t c = image.Row(y)[x];
  return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
}

TEST(IconStrip, EmbeddedIconsAreDistinctBitmapsOfOneCell) {
  const std::span<const std::uint8_t> strip = IconStrip();
  ASSERT_EQ(strip.size(), 259992u);
  std::vector<Bytes> icons;
  // 0 and 1 are the first icons and 53 the last, so both ends of the list are covered; the three
  // bitmaps must also differ.
  for (int index : {0, 1, 53}) {
    Bytes bmp = StripIcon(strip, index);
    ASSERT_EQ(bmp.size(), kIconBmpSize) << index;
    const DecodedPicture image = Decode(bmp);
    ASSERT_FALSE(image.IsNull()) << index;
    EXPECT_EQ(image.Width(), kCellW);
    EXPECT_EQ(image.Height(), kCellH);
    icons.push_back(std::move(bmp));
  }
  EXPECT_NE(icons[0], icons[1]);
  EXPECT_NE(icons[0], icons[2]);
  EXPECT_NE(icons[1], icons[2]);
}

TEST(IconStrip, IndexesOutsideTheListGiveNothing) {
  // Valid indexes run 0 to 53; the first one past the end, negatives and the int extremes must all
  // give an empty result.
  for (int index : {-1, 54, 55, 100, INT32_MIN, INT32_MAX}) {
    EXPECT_TRUE(StripIcon(IconStrip(), index).empty()) << index;
  }
}

// Every icon comes from its own cell (column index % 4, row index / 4 from the top of the
// bottom-up sheet), and the background shows through exactly where the mask is set.
TEST(IconStrip, EachIconIsItsCellWithTheBackgroundBehindTheMask) {
  const std::span<const std::uint8_t> strip = IconStrip();
  for (int index = 0; index < 54; ++index) {
    const DecodedPicture on_white = Decode(StripIcon(strip, index, Rgb(0xFFFFFF)));
    const DecodedPicture on_magenta = Decode(StripIcon(strip, index, kMagenta));
    ASSERT_FALSE(on_white.IsNull() || on_magenta.IsNull()) << index;
    // Index 53, for example, lands in column 1 and row 13, so its cell starts at x = 35, y = 416.
    const int left = index % 4 * kCellW;
    const int top = index / 4 * kCellH;
    int transparent = 0;
    for (int y = 0; y < kCellH; ++y) {
      for (int x = 0; x < kCellW; ++x) {
        const Pixel sheet = SheetPixel(strip, left + x, top + y);
        SCOPED_TRACE(testing::Message() << "icon " << index << " at " << x << "," << y);
        // Under the mask the sheet is white, and the output must show whichever background was
        // asked for; two backgrounds prove the pixel was replaced, not copied.
        if (SheetTransparent(strip, left + x, top + y)) {
          ++transparent;
          EXPECT_EQ(sheet, (Pixel{255, 255, 255}));
          EXPECT_EQ(At(on_white, x, y), (Pixel{255, 255, 255}));
          ASSERT_EQ(At(on_magenta, x, y), (Pixel{255, 0, 255}));
        } else {
          // Outside the mask both results equal the sheet whatever the background; ASSERT ends the
          // test at the first mismatch rather than flooding the log.
          ASSERT_EQ(At(on_white, x, y), sheet);
          ASSERT_EQ(At(on_magenta, x, y), sheet);
        }
      }
    }
    EXPECT_GT(transparent, 0) << index;
  }
  // The sun stands free in its cell: its corners are background, its centre is not.
  const DecodedPicture sun = Decode(StripIcon(strip, 0, kMagenta));
  EXPECT_EQ(At(sun, 0, 0), (Pixel{255, 0, 255}));
  EXPECT_EQ(At(sun, 34, 31), (Pixel{255, 0, 255}));
  EXPECT_NE(At(sun, 17, 16), (Pixel{255, 0, 255}));
}

TEST(IconStrip, ResultIsABottomUpRgbBitmapWithConsistentHeaders) {
  const Bytes bmp = StripIcon(IconStrip(), 0);
  ASSERT_EQ(bmp.size(), kIconBmpSize);
  const auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 |
                                      bmp[at + 3] << 24);
  };
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  // The size field holds the whole length, and pixels start right after the 14-byte file header
  // and 40-byte info header.
  EXPECT_EQ(u32(2), kIconBmpSize);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 35u);
  EXPECT_EQ(u32(22), 32u);  // positive height: the first row stored is the bottom one
  // 32 bits a pixel, no compression, and an image size of only the pixel bytes, 4480.
  EXPECT_EQ(bmp[28], 32);
  EXPECT_EQ(u32(30), 0u);
  EXPECT_EQ(u32(34), kIconBmpSize - 54);
}

void PutU16(Bytes& data, std::size_t at, std::uint16_t v) {
  data[at] = static_cast<std::uint8_t>(v);
  data[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(Bytes& data, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    data[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
}

TEST(IconStrip, DamagedStreamsGiveNothing) {
  struct Case {
    std::string name;
    std::function<void(Bytes&)> damage;
  };
  // Each case damages one field of the group header, the icon list or one of the two bitmap
  // headers; index 0, which otherwise decodes, must then be refused.
  const std::vector<Case> cases = {
      {"group magic", [](Bytes& d) { d[3] = 'X'; }},
      {"list magic", [](Bytes& d) { d[kListAt + 1] = 'X'; }},
      {"list version", [](Bytes& d) { PutU16(d, kListAt + 2, 0x0102); }},
      {"count above room", [](Bytes& d) { PutU16(d, kListAt + 4, 57); }},
      {"room needing more rows than the sheet", [](Bytes& d) { PutU16(d, kListAt + 6, 60); }},
      {"zero icon width", [](Bytes& d) { PutU16(d, kListAt + 10, 0); }},
      {"icon width not a quarter of the sheet", [](Bytes& d) { PutU16(d, kListAt + 10, 36); }},
      {"icon height not a row of the sheet", [](Bytes& d) { PutU16(d, kListAt + 12, 33); }},
      {"list without mask", [](Bytes& d) { PutU16(d, kListAt + 18, 0x0020); }},
      {"list of 8-bit colour", [](Bytes& d) { PutU16(d, kListAt + 18, 0x0009); }},
      {"colour magic", [](Bytes& d) { d[kColourAt] = 'X'; }},
      {"colour pixel offset", [](Bytes& d) { PutU32(d, kColourAt + 10, 0xFFFFFFF0); }},
      {"colour header size", [](Bytes& d) { PutU32(d, kColourAt + 14, 41); }},
      {"colour width", [](Bytes& d) { PutU32(d, kColourAt + 18, 139); }},
      {"colour height", [](Bytes& d) { PutU32(d, kColourAt + 22, 449); }},
      {"colour depth", [](Bytes& d) { PutU16(d, kColourAt + 28, 24); }},
      {"colour compression", [](Bytes& d) { PutU32(d, kColourAt + 30, 3); }},
      {"mask magic", [](Bytes& d) { d[kMaskAt + 1] = 'X'; }},
      {"mask header size", [](Bytes& d) { PutU32(d, kMaskAt + 14, 0xFFFFFFFF); }},
      {"mask width", [](Bytes& d) { PutU32(d, kMaskAt + 18, 141); }},
      {"mask depth", [](Bytes& d) { PutU16(d, kMaskAt + 28, 4); }},
      {"mask palette size", [](Bytes& d) { PutU32(d, kMaskAt + 46, 200); }},
  };
  const std::span<const std::uint8_t> strip = IconStrip();
  for (const Case& c : cases) {
    Bytes data(strip.begin(), strip.end());
    c.damage(data);
    EXPECT_TRUE(StripIcon(data, 0).empty()) << c.name;
  }
}

TEST(IconStrip, EveryTruncationGivesNothing) {
  const std::span<const std::uint8_t> strip = IconStrip();
  // Every prefix shorter than the whole stream, down to empty, must be refused.
  for (std::size_t n = 0; n < strip.size(); ++n) {
    ASSERT_TRUE(StripIcon(strip.first(n), 0).empty()) << n;
  }
}

// Random damage to the headers must never read outside the buffer (the sanitizer build checks
// that); whatever still parses gives a whole bitmap whose size field is its size.
TEST(IconStrip, RandomHeaderDamageIsSafe) {
  const std::span<const std::uint8_t> strip = IconStrip();
  // The fixed seed repeats the same damage on every run, so a failure can be replayed.
  std::mt19937 random(20240611);
  for (int round = 0; round < 2000; ++round) {
    Bytes data(strip.begin(), strip.end());
    for (int flips = 0; flips < 3; ++flips) {
      // Half the overwrites land before the colour pixels (group header, list and colour headers),
      // half in the mask's headers; pixel bytes stay intact.
      const std::size_t at = random() % 2 == 0 ? random() % kColourPixelsAt
                                               : kMaskAt + random() % (kMaskPixelsAt - kMaskAt);
      data[at] = static_cast<std::uint8_t>(random());
    }
    // The index runs from -3 to 56, mixing out-of-range ones in with valid ones.
    const Bytes bmp = StripIcon(data, static_cast<int>(random() % 60) - 3);
    if (!bmp.empty()) {
      ASSERT_GE(bmp.size(), 54u);
      // Whatever survives must carry its true length in the size field at offset 2 and still
      // decode.
      EXPECT_EQ(bmp[2] | bmp[3] << 8 | bmp[4] << 16 | bmp[5] << 24, static_cast<int>(bmp.size()));
      EXPECT_FALSE(Decode(bmp).IsNull());
    }
  }
}

}  // namespace
}  // namespace qc
