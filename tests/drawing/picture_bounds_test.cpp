/*
 * Checks the size checks that guard picture decoding. ClaimedExtent reads the canvas a header
 * claims without decoding, and PlausibleExtent weighs a claim against fixed limits and the byte
 * count. The readers must refuse an implausible claim quickly, and ImageFileFormatOf names a
 * format from the first bytes. The helpers rewrite the size fields of a small valid fixture so it
 * claims far more than its bytes hold.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "drawing/picture_bounds.h"
#include "drawing/picture_decoding.h"
#include "picture_fixtures.h"

namespace qc {
namespace {

using test::Solid;

// A BMP whose info header claims width x height over a handful of pixel bytes.
Bytes BmpClaiming(std::int32_t width, std::int32_t height, std::uint32_t headerSize = 40) {
  Bytes bmp = test::EncodeBmp(Solid(2, 2, 0xFF00FF00));
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      bmp[at + i] = std::uint8_t(v >> (8 * i));
  };
  // Offset 14 is the info header's size, which picks its layout: a 12-byte core header keeps
  // 16-bit width and height at 18 and 20, the others 32-bit fields at 18 and 22.
  put32(14, headerSize);
  if (headerSize == 12) {
    bmp[18] = std::uint8_t(width);
    bmp[19] = std::uint8_t(width >> 8);
    bmp[20] = std::uint8_t(height);
    bmp[21] = std::uint8_t(height >> 8);
  } else {
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
  }
  return bmp;
}

// The solid blue JPEG with its frame header claiming another size.
Bytes JpegClaiming(int width, int height) {
  Bytes jpeg = test::SolidBlueJpeg();
  // Finds the first FF C0 frame marker; its segment holds length and precision before the
  // big-endian height and width, hence offsets 5 to 8. The bound keeps at + 8 inside the buffer,
  // and without the marker the JPEG comes back unchanged.
  for (std::size_t at = 2; at + 9 < jpeg.size(); ++at)
    if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC0) {
      jpeg[at + 5] = std::uint8_t(height >> 8);
      jpeg[at + 6] = std::uint8_t(height);
      jpeg[at + 7] = std::uint8_t(width >> 8);
      jpeg[at + 8] = std::uint8_t(width);
      break;
    }
  return jpeg;
}

// An icon whose one image is a BMP claiming width x height (its header counts the mask too).
Bytes IconClaiming(std::int32_t width, std::int32_t height) {
  Bytes icon = test::EncodeIcon(Solid(2, 2, 0xFF00FF00));
  for (int i = 0; i < 4; ++i) {
    // The image starts at 22, after the 6-byte directory header and one 16-byte entry; its info
    // header keeps width at +4 and height at +8.
    icon[22 + 4 + i] = std::uint8_t(std::uint32_t(width) >> (8 * i));
    icon[22 + 8 + i] = std::uint8_t(std::uint32_t(height * 2) >> (8 * i));
  }
  return icon;
}

TEST(PictureBounds, ReadsTheClaimedCanvasFromTheHeaderAlone) {
  struct Row {
    const char* rule;
    Bytes bytes;
    const char* format;
    std::optional<std::pair<std::int64_t, std::int64_t>> extent;
  };
  Bytes bareIcon = test::EncodeIcon(Solid(3, 5, 0xFF0000FF));
  bareIcon[6] = 0;  // a size byte of 0 stands for 256
  // Start of image, a scan header, end of image: no frame header precedes the scan.
  Bytes noFrameJpeg = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x00, 0x00, 0xFF, 0xD9};
  // Rows without an extent start like their format but carry no readable size. The GIF's 1 x 1
  // frame at 3999, 9 on a 2 x 2 screen widens the extent to 4000 x 10, and the 5000 x 6000 icon
  // row shows the image header wins over the one-byte directory sizes.
  const Row rows[] = {
      {"BMP", test::EncodeBmp(Solid(4, 3, 0xFF000000)), "BMP", {{4, 3}}},
      {"BMP stored top-down", BmpClaiming(7, -9), "BMP", {{7, 9}}},
      {"BMP with a core header", BmpClaiming(300, 20, 12), "BMP", {{300, 20}}},
      {"BMP with an unknown header", BmpClaiming(3, 3, 8), "BMP", {}},
      {"PNG", test::EncodePng(Solid(5, 7, 0xFF000000)), "PNG", {{5, 7}}},
      {"JPEG", test::SolidBlueJpeg(), "JPEG", {{8, 8}}},
      {"JPEG whose scan comes before any frame", noFrameJpeg, "JPEG", {}},
      {"GIF", test::OnePixelGif(true, 1, 2, 3, 6, 4), "GIF", {{6, 4}}},
      {"GIF whose frame reaches past the screen",
       test::OnePixelGif(true, 1, 2, 3, 2, 2, 3999, 9),
       "GIF",
       {{4000, 10}}},
      {"icon", test::EncodeIcon(Solid(3, 5, 0xFF0000FF)), "ICO", {{3, 5}}},
      {"icon whose directory says 256", bareIcon, "ICO", {{256, 5}}},
      {"icon whose image claims more than its directory",
       IconClaiming(5000, 6000),
       "ICO",
       {{5000, 6000}}},
      {"cursor", test::EncodeCursor(Solid(3, 5, 0xFF0000FF)), "CUR", {{3, 5}}},
      {"a few bytes of a GIF", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0}, "GIF", {}},
      {"a few bytes of a PNG", Bytes{0x89, 'P', 'N', 'G'}, "PNG", {}},
      {"an icon with no images", Bytes{0, 0, 1, 0, 0, 0}, "ICO", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    std::optional<PictureExtent> extent = ClaimedExtent(row.bytes, row.format);
    // ASSERT ends the row when presence differs, so the dereference below only runs when both have
    // a value.
    ASSERT_EQ(extent.has_value(), row.extent.has_value());
    if (extent) {
      EXPECT_EQ(std::make_pair(extent->width, extent->height), *row.extent);
    }
  }
}

TEST(PictureBounds, APictureMustFitTheLimitsAndItsBytes) {
  struct Row {
    std::int64_t width, height;
    std::size_t bytes;
    bool plausible;
  };
  // The rows pin the edges: a 16384 side passes and 16385 fails, 8192 square passes and one more
  // row fails, 4000 square fails on 35 bytes yet passes on 1954, and zero or negative sides fail.
  const Row rows[] = {
      {1, 1, 1, true},
      {0, 5, 100, false},
      {5, -1, 100, false},
      {16384, 1, 10, true},
      {16385, 1, 10, false},
      {1024, 1024, 1, true},
      {4000, 4000, 35, false},
      {4000, 4000, 1954, true},
      {8192, 8192, 1 << 20, true},
      {8192, 8193, 1 << 20, false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(PlausibleExtent(row.width, row.height, row.bytes), row.plausible)
        << row.width << " x " << row.height << " in " << row.bytes << " bytes";
}

TEST(PictureBounds, ReadersRefuseAnImplausibleClaimBeforeDecoding) {
  const auto start = std::chrono::steady_clock::now();
  const Bytes claims[] = {BmpClaiming(16000, 16000), BmpClaiming(-16000, 16000),
                          BmpClaiming(40000, 2), JpegClaiming(16000, 16000),
                          IconClaiming(16000, 16000)};
  for (const Bytes& bytes : claims) {
    // The pointer difference names each claim's index in the trace.
    SCOPED_TRACE(&bytes - claims);
    EXPECT_TRUE(DecodePicture(bytes).IsNull());
    // Both entry points must refuse; the 2-second bound catches one that decodes or allocates
    // first.
    EXPECT_TRUE(DecodeImageFile(bytes).IsNull());
  }
  Bytes png = test::EncodePng(Solid(2, 2, 0xFF000000));
  // IHDR's big-endian width starts at 16, after the signature and the chunk's length and type.
  png[16 + 1] = 0x40;  // width 4 194 306
  EXPECT_TRUE(DecodeImageFile(png).IsNull());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(PictureDecoding, ImageFilesAreRecognisedByTheirFirstBytes) {
  struct Row {
    Bytes bytes;
    std::optional<std::string> format;
  };
  // The six known formats are named; other headers, text and an empty buffer give no format.
  const Row rows[] = {
      {test::EncodePng(Solid(1, 1, 0xFF000000)), "PNG"},
      {test::SolidBlueJpeg(), "JPEG"},
      {test::OnePixelGif(false, 0, 0, 0), "GIF"},
      {test::EncodeBmp(Solid(1, 1, 0xFF000000)), "BMP"},
      {test::EncodeIcon(Solid(1, 1, 0xFF000000)), "ICO"},
      {test::EncodeCursor(Solid(1, 1, 0xFF000000)), "CUR"},
      {Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}, std::nullopt},
      {Bytes{'<', 's', 'v', 'g'}, std::nullopt},
      {Bytes{}, std::nullopt},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ImageFileFormatOf(row.bytes), row.format) << row.format.value_or("none");
}

}  // namespace
}  // namespace qc
