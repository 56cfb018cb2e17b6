/*
 * Decodes embedded picture assets into top-down 32-bit premultiplied DIB sections and draws them
 * at the form's size for the screen's density. PictureBitmap keeps one decoded image with a direct
 * pointer to its pixels and records whether any pixel is less than opaque. Each draw picks GDI+,
 * halftone StretchBlt or AlphaBlend by scaling and transparency. FormPicture pairs a 1x and a 2x
 * bitmap and chooses between them by DPI. PaintParentBackground lets a child show what lies
 * beneath it by having its parent and the overlapped siblings print into its DC.
 */
#include "win32/form_picture.h"

#include <objidl.h>

#include <gdiplus.h>

#include <shlwapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "drawing/embedded_assets.h"
#include "win32/screen_density.h"

namespace qc::win32 {
namespace {

// Lets the memory stream be released on every return after it is created.
struct ReleaseStream {
  void operator()(IStream* stream) const { stream->Release(); }
};

}  // namespace

// Each failure returns before bitmap_ is set, so the object stays as default-constructed and every
// drawing call checks empty() first.
PictureBitmap::PictureBitmap(std::string_view asset) {
  const auto bytes = EmbeddedAsset(asset);
  if (bytes.empty())
    return;
  IStream* raw = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
  if (raw == nullptr)
    return;
  std::unique_ptr<IStream, ReleaseStream> stream(raw);
  Gdiplus::Bitmap decoded(stream.get());
  if (decoded.GetLastStatus() != Gdiplus::Ok)
    return;
  const int width = static_cast<int>(decoded.GetWidth());
  const int height = static_cast<int>(decoded.GetHeight());
  if (width <= 0 || height <= 0)
    return;
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data{};
  // Converted on reading to premultiplied ARGB, the layout AlphaBlend with AC_SRC_ALPHA expects.
  if (decoded.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) !=
      Gdiplus::Ok)
    return;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so row y of pixels_ is row y of the picture.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (bitmap_) {
    pixels_ = static_cast<DWORD*>(bits);
    for (int y = 0; y < height; ++y) {
      // The source stride may carry padding, so rows are copied one by one; 32-bit DIB rows are
      // exactly width * 4 bytes.
      std::memcpy(
          pixels_ + static_cast<std::size_t>(y) * width,
          static_cast<const BYTE*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
          static_cast<std::size_t>(width) * 4);
    }
    width_ = width;
    height_ = height;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    // A single pixel with alpha below 0xFF, such as 0x80FFFFFF, marks the whole picture as
    // transparent.
    transparent_ = std::any_of(pixels_, pixels_ + count, [](DWORD p) { return (p >> 24) != 0xFF; });
  }
  // Unlocked whether or not the DIB section was created.
  decoded.UnlockBits(&data);
}

void PictureBitmap::MakeTransparent(Colour key) {
  if (empty())
    return;
  // Finishes pending GDI work on the DIB before its memory is read and written directly.
  GdiFlush();
  const DWORD topLeft = pixels_[0];
  // With kNoColour the key is the top-left pixel's own colour.
  const int keyRed = key == kNoColour ? static_cast<int>((topLeft >> 16) & 0xFF) : RedOf(key);
  const int keyGreen = key == kNoColour ? static_cast<int>((topLeft >> 8) & 0xFF) : GreenOf(key);
  const int keyBlue = key == kNoColour ? static_cast<int>(topLeft & 0xFF) : BlueOf(key);
  const std::size_t count = static_cast<std::size_t>(width_) * height_;
  for (std::size_t i = 0; i < count; ++i) {
    const DWORD p = pixels_[i];
    const int distance = std::abs(static_cast<int>((p >> 16) & 0xFF) - keyRed) +
                         std::abs(static_cast<int>((p >> 8) & 0xFF) - keyGreen) +
                         std::abs(static_cast<int>(p & 0xFF) - keyBlue);
    // The sum of the channel differences: key (200,200,200) against (210,195,205) gives 20 and the
    // pixel becomes 0, fully transparent; (225,200,200) gives 25 and is kept.
    if (distance <= 24) {
      pixels_[i] = 0;
      transparent_ = true;
    }
  }
}

void PictureBitmap::DrawStretched(HDC dc, const RECT& target) const {
  if (empty())
    return;
  const int targetWidth = target.right - target.left;
  const int targetHeight = target.bottom - target.top;
  if (targetWidth <= 0 || targetHeight <= 0)
    return;
  // Three paths: scaled with transparency through GDI+, scaled and opaque through halftone
  // StretchBlt, same size through AlphaBlend.
  if ((targetWidth != width_ || targetHeight != height_) && CarriesTransparency()) {
    // A picture with transparent parts scaled (a button between densities): GDI+ keeps both its
    // edges and its alpha smooth.
    GdiFlush();
    // Wraps the DIB's memory directly, with a stride that matches its top-down rows.
    Gdiplus::Bitmap wrapped(width_, height_, width_ * 4, PixelFormat32bppPARGB,
                            reinterpret_cast<BYTE*>(pixels_));
    Gdiplus::Graphics graphics(dc);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    Gdiplus::ImageAttributes attributes;
    // Samples beyond the picture's edges mirror its own pixels instead of blending in empty ones.
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    graphics.DrawImage(&wrapped, Gdiplus::Rect(target.left, target.top, targetWidth, targetHeight),
                       0, 0, width_, height_, Gdiplus::UnitPixel, &attributes);
    return;
  }
  UniqueMemoryDc source(CreateCompatibleDC(dc));
  SelectScope select(source.get(), bitmap_.get());
  if (targetWidth != width_ || targetHeight != height_) {
    // Scaled opaque pictures (the window's and the banner's backgrounds): halftone keeps their
    // gradients smooth.
    SetStretchBltMode(dc, HALFTONE);
    // HALFTONE needs the brush origin reset after it is chosen.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, target.left, target.top, targetWidth, targetHeight, source.get(), 0, 0, width_,
               height_, SRCCOPY);
    return;
  }
  // Constant alpha 255 with per-pixel alpha suits premultiplied pixels; an opaque picture comes
  // out as a plain copy.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, target.left, target.top, width_, height_, source.get(), 0, 0, width_, height_,
             blend);
}

FormPicture::FormPicture(std::string_view asset)
    : at1x_(asset), at2x_(asset.empty() ? PictureBitmap() : PictureBitmap(At2xAssetName(asset))) {}

const PictureBitmap& FormPicture::For(UINT dpi) const {
  // Above kFormDpi the 2x bitmap is used if it decoded; at kFormDpi or below, or without it, the
  // 1x one is used.
  return dpi > kFormDpi && !at2x_.empty() ? at2x_ : at1x_;
}

void FormPicture::MakeTransparent(Colour key) {
  for (PictureBitmap* bitmap : {&at1x_, &at2x_}) {
    // Pictures with their own alpha are left alone; each opaque bitmap is keyed separately, on its
    // own top-left pixel when no colour is given.
    if (!bitmap->CarriesTransparency())
      bitmap->MakeTransparent(key);
  }
}

void FormPicture::Draw(HDC dc, int x, int y, UINT dpi) const {
  DrawStretched(dc, RECT{x, y, x + ToDevice(width(), dpi), y + ToDevice(height(), dpi)}, dpi);
}

void FormPicture::DrawStretched(HDC dc, const RECT& target, UINT dpi) const {
  For(dpi).DrawStretched(dc, target);
}

void FormPicture::DrawInBox(HDC dc, PictureMode mode, int boxWidth, int boxHeight, UINT dpi) const {
  switch (mode) {
    case PictureMode::Natural:
      Draw(dc, 0, 0, dpi);
      break;
    case PictureMode::Stretched:
      DrawStretched(dc, RECT{0, 0, boxWidth, boxHeight}, dpi);
      break;
    case PictureMode::Fitted: {
      int w = ToDevice(width(), dpi);
      int h = ToDevice(height(), dpi);
      if (w <= 0 || h <= 0)
        break;
      if (w > boxWidth || h > boxHeight) {
        // Scaled down with the aspect ratio kept, never enlarged.
        if (static_cast<long long>(w) * boxHeight > static_cast<long long>(h) * boxWidth) {
          h = static_cast<int>(static_cast<long long>(h) * boxWidth / w);
          w = boxWidth;
        } else {
          w = static_cast<int>(static_cast<long long>(w) * boxHeight / h);
          h = boxHeight;
        }
      }
      // A picture smaller than the box keeps its size and is centred.
      const int x = (boxWidth - w) / 2;
      const int y = (boxHeight - h) / 2;
      DrawStretched(dc, RECT{x, y, x + w, y + h}, dpi);
      break;
    }
  }
}

namespace {

// Paints window into dc as it shows below child: dc's origin is child's top-left corner.
void PrintClientBehind(HWND child, HWND window, HDC dc) {
  POINT origin{0, 0};
  // The child's top-left corner in the window's client coordinates.
  MapWindowPoints(child, window, &origin, 1);
  POINT previous{};
  // Shifts the viewport so the window's painting lands under the child, then restores the origin
  // so the caller's DC is unchanged.
  OffsetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

}  // namespace

void PaintParentBackground(HWND child, HDC dc) {
  PrintClientBehind(child, GetParent(child), dc);
  // Siblings below the child that it overlaps show through it too (the region line lies partly
  // over the title bar), from the bottom of the z-order up.
  RECT area{};
  GetWindowRect(child, &area);
  // Walks up from the bottom of the z-order and stops at the child, so only siblings below it are
  // painted, each later one over the earlier.
  for (HWND sibling = GetWindow(child, GW_HWNDLAST); sibling != nullptr && sibling != child;
       sibling = GetWindow(sibling, GW_HWNDPREV)) {
    RECT other{};
    RECT overlap{};
    // Only visible siblings whose screen rectangle overlaps the child's are printed.
    if (IsWindowVisible(sibling) && GetWindowRect(sibling, &other) &&
        IntersectRect(&overlap, &area, &other))
      PrintClientBehind(child, sibling, dc);
  }
}

}  // namespace qc::win32
