// GDI+ as the picture reader on Windows, over a memory stream on the bytes. The claimed size is
// read from the header and judged (picture_bounds.h) before GDI+ sees a byte, because GDI+
// allocates the whole canvas as it loads.
#include <shlwapi.h>
#include <windows.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "drawing/gdiplus_session.h"
#include "drawing/picture_bounds.h"
#include "drawing/picture_decoding.h"
#include "drawing/picture_reader.h"

namespace qc {
namespace {

namespace gp = Gdiplus::DllExports;

// Whether GDI+ decoded the bytes as the format their first bytes named.
bool DecodedAs(const GUID& raw, std::string_view format) {
  if (format == "PNG")
    return IsEqualGUID(raw, Gdiplus::ImageFormatPNG);
  if (format == "JPEG")
    return IsEqualGUID(raw, Gdiplus::ImageFormatJPEG);
  if (format == "GIF")
    return IsEqualGUID(raw, Gdiplus::ImageFormatGIF);
  if (format == "BMP")
    return IsEqualGUID(raw, Gdiplus::ImageFormatBMP);
  // Wine's GDI+ turns an icon into a bitmap as it loads it and reports that.
  return IsEqualGUID(raw, Gdiplus::ImageFormatIcon) || IsEqualGUID(raw, Gdiplus::ImageFormatBMP) ||
         IsEqualGUID(raw, Gdiplus::ImageFormatMemoryBMP);
}

DecodedPicture Read(std::span<const std::uint8_t> bytes, std::string_view format,
                    PictureAlpha alpha) {
  std::optional<PictureExtent> claimed = ClaimedExtent(bytes, format);
  if (!claimed || !PlausibleExtent(claimed->width, claimed->height, bytes.size()))
    return {};
  if (bytes.size() > UINT_MAX || !EnsureGdiplus())
    return {};
  std::vector<std::uint8_t> cursorAsIcon;
  if (format == "CUR") {
    // GDI+ reads icons only; a cursor is an icon whose entries keep a hot spot where an icon
    // keeps planes and bit count, which only the choice among several images looks at.
    cursorAsIcon.assign(bytes.begin(), bytes.end());
    cursorAsIcon[2] = 1;
    bytes = cursorAsIcon;
  }
  UniqueStream stream(SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size())));
  if (!stream)
    return {};
  Gdiplus::GpBitmap* loaded = nullptr;
  if (gp::GdipCreateBitmapFromStream(stream.get(), &loaded) != Gdiplus::Ok || loaded == nullptr)
    return {};
  UniqueGpBitmap bitmap(loaded);
  // Bytes that passed as one format must not be decoded as another.
  GUID raw{};
  if (gp::GdipGetImageRawFormat(bitmap.get(), &raw) != Gdiplus::Ok || !DecodedAs(raw, format))
    return {};
  UINT width = 0, height = 0;
  gp::GdipGetImageWidth(bitmap.get(), &width);
  gp::GdipGetImageHeight(bitmap.get(), &height);
  if (!PlausibleExtent(width, height, bytes.size()))
    return {};
  // Bitmaps are copied opaquely, so their alpha is dropped here once, keeping the colour as it
  // was; pictures drawn with their transparency come premultiplied, ready to blend.
  const Gdiplus::Rect all(0, 0, INT(width), INT(height));
  Gdiplus::BitmapData locked{};
  const Gdiplus::PixelFormat wanted =
      alpha == PictureAlpha::Opaque ? PixelFormat32bppARGB : PixelFormat32bppPARGB;
  if (gp::GdipBitmapLockBits(bitmap.get(), &all, Gdiplus::ImageLockModeRead, wanted, &locked) !=
      Gdiplus::Ok)
    return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (UINT y = 0; y < height; ++y) {
    const auto* row =
        static_cast<const std::uint8_t*>(locked.Scan0) + std::ptrdiff_t(y) * locked.Stride;
    std::memcpy(pixels.data() + std::size_t(y) * width, row, std::size_t(width) * 4);
  }
  gp::GdipBitmapUnlockBits(bitmap.get(), &locked);
  if (alpha == PictureAlpha::Opaque)
    for (std::uint32_t& p : pixels)
      p |= 0xFF000000u;
  return DecodedPicture::FromPixels(int(width), int(height), std::move(pixels), alpha);
}

}  // namespace

DecodedPicture ReadPicture(std::span<const std::uint8_t> bytes, std::string_view format) {
  const bool icon = format == "ICO" || format == "CUR";
  return Read(bytes, format, icon ? PictureAlpha::Blended : PictureAlpha::Opaque);
}

DecodedPicture ReadImageFile(std::span<const std::uint8_t> bytes) {
  std::optional<std::string> format = ImageFileFormatOf(bytes);
  if (!format)
    return {};
  return Read(bytes, *format, PictureAlpha::Blended);
}

}  // namespace qc
