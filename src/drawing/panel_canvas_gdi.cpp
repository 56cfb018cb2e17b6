// The panel canvas on Windows: a 32-bit top-down DIB section per panel, selected into its own
// memory DC for the panel's life and painted with GDI; one-pixel lines by the rasteriser both
// platforms share, blended pictures through GDI+.
#include "drawing/panel_canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "drawing/draw_panel_gdi.h"
#include "drawing/gdi_handles.h"
#include "drawing/gdiplus_session.h"
#include "drawing/line_raster.h"
#include "drawing/picture_decoding.h"

namespace qc {
namespace {

namespace gp = Gdiplus::DllExports;

// Above this a stretched picture is sampled pixel by pixel over the visible part only, rather
// than handed to GDI with a rectangle far larger than the panel.
constexpr std::int64_t kMaxStretchedPixels = std::int64_t{4} << 20;

COLORREF ToColorRef(Colour colour) {
  return RGB(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// A colour as a pixel of a 32-bit DIB: 0xFFRRGGBB.
std::uint32_t DibPixel(Colour colour) {
  return 0xFF000000u | (std::uint32_t(RedOf(colour)) << 16) |
         (std::uint32_t(GreenOf(colour)) << 8) | std::uint32_t(BlueOf(colour));
}

BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// The dots per inch the form is laid out for.
constexpr int kFormDpi = 96;

// The system's dots per inch, which the stock fonts are made for.
int SystemDpi() {
  static const int dpi = [] {
    ScreenDc screen;
    const int caps = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return caps > 0 ? caps : kFormDpi;
  }();
  return dpi;
}

// Halftone where the screen has more than 16 bits per pixel, colour-on-colour otherwise.
int StretchMode() {
  static const int mode = [] {
    ScreenDc screen;
    return screen.get() != nullptr && GetDeviceCaps(screen.get(), BITSPIXEL) > 16 ? HALFTONE
                                                                                  : COLORONCOLOR;
  }();
  return mode;
}

// A premultiplied pixel over an opaque one.
std::uint32_t Over(std::uint32_t source, std::uint32_t destination) {
  const std::uint32_t keep = 255 - (source >> 24);
  std::uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t s = (source >> shift) & 0xFF, d = (destination >> shift) & 0xFF;
    out |= std::min<std::uint32_t>(255, s + (d * keep + 127) / 255) << shift;
  }
  return out;
}

// The picture's pixels, contiguous and mirrored as asked.
DecodedPicture Mirrored(const DecodedPicture& picture, bool mirrorX, bool mirrorY) {
  const int w = picture.Width(), h = picture.Height();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* from = picture.Row(mirrorY ? h - 1 - y : y);
    std::uint32_t* to = pixels.data() + static_cast<std::size_t>(y) * w;
    if (mirrorX)
      std::reverse_copy(from, from + w, to);
    else
      std::copy(from, from + w, to);
  }
  return DecodedPicture::FromPixels(w, h, std::move(pixels), picture.Alpha());
}

// A DIB section with its own memory DC, for scaling a picture once.
struct ScratchBitmap {
  UniqueDc dc;
  UniqueBitmap bitmap;
  std::optional<ObjectSelection> selected;
  std::uint32_t* bits = nullptr;

  ScratchBitmap(int width, int height) {
    const BITMAPINFO info = TopDownInfo(width, height);
    void* pixels = nullptr;
    bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    dc.reset(CreateCompatibleDC(nullptr));
    if (bitmap && dc) {
      selected.emplace(dc.get(), bitmap.get());
      bits = static_cast<std::uint32_t*>(pixels);
    }
  }
};

// An opaque picture stretched by GDI as DrawPicture stretches, into a new picture.
DecodedPicture Stretched(const DecodedPicture& picture, int width, int height) {
  ScratchBitmap scratch(width, height);
  if (scratch.bits == nullptr)
    return {};
  const BITMAPINFO info = TopDownInfo(int(picture.Stride()), picture.Height());
  SetStretchBltMode(scratch.dc.get(), StretchMode());
  SetBrushOrgEx(scratch.dc.get(), 0, 0, nullptr);
  StretchDIBits(scratch.dc.get(), 0, 0, width, height, 0, 0, picture.Width(), picture.Height(),
                picture.Row(0), &info, DIB_RGB_COLORS, SRCCOPY);
  GdiFlush();
  std::vector<std::uint32_t> pixels(scratch.bits,
                                    scratch.bits + static_cast<std::size_t>(width) * height);
  for (std::uint32_t& p : pixels)
    p |= 0xFF000000u;
  return DecodedPicture::FromPixels(width, height, std::move(pixels), PictureAlpha::Opaque);
}

// A premultiplied picture scaled smoothly into a rectangle of fractional pixels and blended.
void BlendWithGdiplus(HDC dc, const DecodedPicture& picture, float x, float y, float width,
                      float height) {
  if (!EnsureGdiplus())
    return;
  Gdiplus::GpGraphics* rawGraphics = nullptr;
  if (gp::GdipCreateFromHDC(dc, &rawGraphics) != Gdiplus::Ok)
    return;
  UniqueGpGraphics graphics(rawGraphics);
  Gdiplus::GpBitmap* rawBitmap = nullptr;
  // GDI+ only reads these pixels: the bitmap is drawn, never drawn on.
  BYTE* bits = reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(picture.Row(0)));
  if (gp::GdipCreateBitmapFromScan0(picture.Width(), picture.Height(), int(picture.Stride() * 4),
                                    PixelFormat32bppPARGB, bits, &rawBitmap) != Gdiplus::Ok)
    return;
  UniqueGpBitmap bitmap(rawBitmap);
  Gdiplus::GpImageAttributes* rawAttributes = nullptr;
  if (gp::GdipCreateImageAttributes(&rawAttributes) != Gdiplus::Ok)
    return;
  UniqueGpImageAttributes attributes(rawAttributes);
  // The edge pixels repeat outward instead of fading into transparency at the border.
  gp::GdipSetImageAttributesWrapMode(attributes.get(), Gdiplus::WrapModeTileFlipXY, 0, FALSE);
  gp::GdipSetInterpolationMode(graphics.get(), Gdiplus::InterpolationModeHighQualityBilinear);
  gp::GdipSetPixelOffsetMode(graphics.get(), Gdiplus::PixelOffsetModeHalf);
  gp::GdipDrawImageRectRect(graphics.get(), bitmap.get(), x, y, width, height, 0, 0,
                            Gdiplus::REAL(picture.Width()), Gdiplus::REAL(picture.Height()),
                            Gdiplus::UnitPixel, attributes.get(), nullptr, nullptr);
}

// Nearest-pixel stretching over the visible part of a rectangle too large to hand to GDI.
void SampleInto(const PixelRows& rows, const DecodedPicture& picture, std::int64_t left,
                std::int64_t top, std::int64_t width, std::int64_t height, bool mirrorX,
                bool mirrorY) {
  const std::int64_t x0 = std::max<std::int64_t>(left, 0);
  const std::int64_t x1 = std::min<std::int64_t>(left + width, rows.width);
  const std::int64_t y0 = std::max<std::int64_t>(top, 0);
  const std::int64_t y1 = std::min<std::int64_t>(top + height, rows.height);
  const std::int64_t pw = picture.Width(), ph = picture.Height();
  for (std::int64_t y = y0; y < y1; ++y) {
    std::int64_t sy = ((y - top) * 2 + 1) * ph / (2 * height);
    if (mirrorY)
      sy = ph - 1 - sy;
    const std::uint32_t* from = picture.Row(int(sy));
    std::uint32_t* to = rows.Row(int(y));
    for (std::int64_t x = x0; x < x1; ++x) {
      std::int64_t sx = ((x - left) * 2 + 1) * pw / (2 * width);
      if (mirrorX)
        sx = pw - 1 - sx;
      const std::uint32_t p = from[sx];
      to[x] = picture.Alpha() == PictureAlpha::Opaque ? (p | 0xFF000000u) : Over(p, to[x]);
    }
  }
}

// Limits a DC's drawing to a rectangle for the guard's life.
class ClipToRect {
 public:
  ClipToRect(HDC dc, const PixelRect& r) : dc_(dc) {
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
  ~ClipToRect() { SelectClipRgn(dc_, nullptr); }
  ClipToRect(const ClipToRect&) = delete;
  ClipToRect& operator=(const ClipToRect&) = delete;

 private:
  HDC dc_;
};

}  // namespace

struct PanelCanvas::State {
  int width = 0;  // client pixels
  int height = 0;
  double scale = 1.0;
  int deviceWidth = 0;  // the DIB's pixels
  int deviceHeight = 0;
  UniqueDc dc;
  UniqueBitmap dib;
  std::optional<ObjectSelection> dibSelected;  // declared after both: deselects first
  std::uint32_t* bits = nullptr;

  UniqueBrush background;
  // The background picture already laid over the background colour, so every clear is an
  // opaque copy: at its own size (layout 0), scaled to fit (layout 2), or as tiles (layout 1).
  DecodedPicture picture;
  PixelRect placement;
  std::vector<std::uint8_t> packedTile;  // the tiles' DIB, which the brush was made from
  UniqueBrush tiles;

  std::optional<FontRecord> record;
  UniqueFont font;        // null: the stock default GUI font
  UniqueFont scaledFont;  // the font at the device scale, which texts are drawn with
  bool fontMade = false;
  int lineHeight = 0;

  // A client coordinate in device pixels.
  int Device(std::int64_t client) const {
    return int(std::clamp<std::int64_t>(std::int64_t(std::floor(double(client) * scale + 0.5)),
                                        INT_MIN / 2, INT_MAX / 2));
  }
  // The font in client pixels: its metrics lay out the lines alike at every scale.
  HFONT Font() {
    MakeFonts();
    return font ? font.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  HFONT DrawingFont() {
    MakeFonts();
    return scaledFont ? scaledFont.get() : Font();
  }
  void MakeFonts() {
    if (fontMade)
      return;
    fontMade = true;
    LOGFONTW logical{};
    if (record) {
      logical = LogFontOf(*record);
      font.reset(CreateFontIndirectW(&logical));
    } else if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof logical, &logical) != 0) {
      // The stock font is made for the system's density, the panel's texts are laid out in the
      // form's pixels: on a denser system its size is brought back to the form's.
      const int systemDpi = SystemDpi();
      if (systemDpi != kFormDpi) {
        logical.lfHeight = MulDiv(logical.lfHeight, kFormDpi, systemDpi);
        logical.lfWidth = MulDiv(logical.lfWidth, kFormDpi, systemDpi);
        font.reset(CreateFontIndirectW(&logical));
      }
    } else {
      return;
    }
    if (scale != 1.0) {
      // A height of 0 is the system's choice; at a scale it is taken from the 1x font drawn.
      if (logical.lfHeight == 0) {
        ObjectSelection selected(dc.get(), Font());
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc.get(), &metrics);
        logical.lfHeight = -(metrics.tmHeight - metrics.tmInternalLeading);
      }
      logical.lfHeight = LONG(std::lround(double(logical.lfHeight) * scale));
      logical.lfWidth = LONG(std::lround(double(logical.lfWidth) * scale));
      scaledFont.reset(CreateFontIndirectW(&logical));
    }
  }
  void PreparePicture(const PanelLook& look, Colour colour);
};

void PanelCanvas::State::PreparePicture(const PanelLook& look, Colour colour) {
  DecodedPicture decoded = DecodePicture(look.backgroundPicture);
  if (decoded.IsNull())
    return;
  // Above 1x the artwork's own 2x version stands in where it has one (exactly twice the size).
  const int logicalWidth = decoded.Width(), logicalHeight = decoded.Height();
  if (scale != 1.0 && !look.backgroundPictureAt2x.empty()) {
    DecodedPicture at2x = DecodeImageFile(look.backgroundPictureAt2x);
    if (at2x.Width() == 2 * logicalWidth && at2x.Height() == 2 * logicalHeight)
      decoded = std::move(at2x);
  }
  const int pw = decoded.Width(), ph = decoded.Height();
  std::vector<std::uint32_t> composed(static_cast<std::size_t>(pw) * ph);
  const std::uint32_t under = DibPixel(colour);
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x) {
      const std::uint32_t p = decoded.Row(y)[x];
      composed[static_cast<std::size_t>(y) * pw + x] =
          decoded.Alpha() == PictureAlpha::Opaque ? (p | 0xFF000000u) : Over(p, under);
    }
  picture = DecodedPicture::FromPixels(pw, ph, std::move(composed), PictureAlpha::Opaque);
  const PixelRect placed =
      PicturePlacement(look.layout, logicalWidth, logicalHeight, width, height);
  placement = {Device(placed.left), Device(placed.top), Device(placed.right),
               Device(placed.bottom)};
  if (look.layout == PictureLayout::Tiled && scale != 1.0)
    placement = {0, 0, Device(logicalWidth), Device(logicalHeight)};
  if (placement.Width() != pw || placement.Height() != ph)
    picture = Stretched(picture, placement.Width(), placement.Height());
  if (look.layout == PictureLayout::Tiled && !picture.IsNull()) {
    const int pw = picture.Width(), ph = picture.Height();
    // A packed bottom-up DIB, the form every version of the pattern brush takes.
    BITMAPINFOHEADER header = TopDownInfo(pw, ph).bmiHeader;
    header.biHeight = ph;
    packedTile.resize(sizeof header + static_cast<std::size_t>(pw) * ph * 4);
    std::memcpy(packedTile.data(), &header, sizeof header);
    for (int y = 0; y < ph; ++y)
      std::memcpy(packedTile.data() + sizeof header + static_cast<std::size_t>(ph - 1 - y) * pw * 4,
                  picture.Row(y), static_cast<std::size_t>(pw) * 4);
    tiles.reset(CreateDIBPatternBrushPt(packedTile.data(), DIB_RGB_COLORS));
  }
}

PanelCanvas::PanelCanvas(int width, int height, const PanelLook& look, double scale)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  const Colour colour =
      look.backgroundColour == kNoColour ? kButtonFace : look.backgroundColour & 0xFFFFFF;
  s.background.reset(CreateSolidBrush(ToColorRef(colour)));
  s.scale = std::clamp(scale, 1.0, 4.0);
  if (width > 0 && height > 0) {
    const int deviceWidth = s.Device(width), deviceHeight = s.Device(height);
    const BITMAPINFO info = TopDownInfo(deviceWidth, deviceHeight);
    void* bits = nullptr;
    s.dib.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    s.dc.reset(CreateCompatibleDC(nullptr));
    if (s.dib && s.dc) {
      s.dibSelected.emplace(s.dc.get(), s.dib.get());
      s.bits = static_cast<std::uint32_t*>(bits);
      s.width = width;
      s.height = height;
      s.deviceWidth = deviceWidth;
      s.deviceHeight = deviceHeight;
    }
  }
  if (s.bits != nullptr)
    s.PreparePicture(look, colour);
}

PanelCanvas::~PanelCanvas() = default;

bool PanelCanvas::Empty() const {
  return state_->bits == nullptr;
}
int PanelCanvas::Width() const {
  return state_->width;
}
int PanelCanvas::Height() const {
  return state_->height;
}
double PanelCanvas::Scale() const {
  return state_->scale;
}

PixelRows PanelCanvas::Rows() const {
  if (Empty())
    return {};
  // GDI may still hold drawing calls in its batch; the raw pixels must show them.
  GdiFlush();
  return {state_->bits, state_->deviceWidth, state_->deviceHeight, state_->deviceWidth};
}

void PanelCanvas::PaintBackground(const PixelRect& clientRect) {
  State& s = *state_;
  HDC dc = s.dc.get();
  const PixelRect rect{s.Device(clientRect.left), s.Device(clientRect.top),
                       s.Device(clientRect.right), s.Device(clientRect.bottom)};
  const RECT r{rect.left, rect.top, rect.right, rect.bottom};
  FillRect(dc, &r, s.background.get());
  if (s.picture.IsNull())
    return;
  if (s.tiles) {
    // The brush's origin is the client's top-left, whatever part is cleared.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    FillRect(dc, &r, s.tiles.get());
    return;
  }
  ClipToRect clip(dc, rect);
  const BITMAPINFO info = TopDownInfo(s.picture.Width(), s.picture.Height());
  StretchDIBits(dc, s.placement.left, s.placement.top, s.picture.Width(), s.picture.Height(), 0, 0,
                s.picture.Width(), s.picture.Height(), s.picture.Row(0), &info, DIB_RGB_COLORS,
                SRCCOPY);
}

void PanelCanvas::DrawLine(int x1, int y1, int x2, int y2, int width, Colour colour, int mode) {
  State& s = *state_;
  if (width <= 1) {
    DrawThinLineScaled(Rows(), s.scale, x1, y1, x2, y2, DibPixel(colour), mode);
    return;
  }
  const int maxWidth = 2 * (s.deviceWidth + s.deviceHeight) + 2;
  UniquePen pen(CreatePen(PS_SOLID, std::min(s.Device(width), maxWidth), ToColorRef(colour)));
  if (!pen)
    return;
  ObjectSelection selected(s.dc.get(), pen.get());
  const int previous = SetROP2(s.dc.get(), mode + 1);
  MoveToEx(s.dc.get(), s.Device(x1), s.Device(y1), nullptr);
  LineTo(s.dc.get(), s.Device(x2), s.Device(y2));
  SetROP2(s.dc.get(), previous);
}

bool PanelCanvas::CanWriteText() const {
  return true;
}

void PanelCanvas::SetFont(const std::optional<FontRecord>& font) {
  State& s = *state_;
  s.record = font;
  s.font.reset();
  s.scaledFont.reset();
  s.fontMade = false;
  s.lineHeight = 0;
}

int PanelCanvas::LineHeight() {
  State& s = *state_;
  if (s.lineHeight == 0) {
    ObjectSelection selected(s.dc.get(), s.Font());
    TEXTMETRICW metrics{};
    GetTextMetricsW(s.dc.get(), &metrics);
    s.lineHeight = std::max<int>(1, metrics.tmHeight);
  }
  return s.lineHeight;
}

void PanelCanvas::WriteLines(int x, std::span<const TextLine> lines, Colour colour,
                             Colour background) {
  State& s = *state_;
  HDC dc = s.dc.get();
  ObjectSelection selected(dc, s.DrawingFont());
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  SetTextColor(dc, ToColorRef(colour));
  SetBkMode(dc, background == kNoColour ? TRANSPARENT : OPAQUE);
  SetBkColor(dc, ToColorRef(background));
  for (const TextLine& line : lines)
    TextOutW(dc, s.Device(x), s.Device(line.top),
             reinterpret_cast<const wchar_t*>(line.text.data()), int(line.text.size()));
}

void PanelCanvas::DrawPicture(const DecodedPicture& picture, std::int64_t clientLeft,
                              std::int64_t clientTop, std::int64_t clientWidth,
                              std::int64_t clientHeight, bool mirrorX, bool mirrorY) {
  State& s = *state_;
  auto device = [&](std::int64_t v) {
    return s.scale == 1.0 ? v : std::int64_t(std::floor(double(v) * s.scale + 0.5));
  };
  const std::int64_t left = device(clientLeft), top = device(clientTop);
  const std::int64_t width = device(clientLeft + clientWidth) - left;
  const std::int64_t height = device(clientTop + clientHeight) - top;
  if (width * height > kMaxStretchedPixels) {
    SampleInto(Rows(), picture, left, top, width, height, mirrorX, mirrorY);
    return;
  }
  const DecodedPicture shown = mirrorX || mirrorY ? Mirrored(picture, mirrorX, mirrorY) : picture;
  if (shown.Alpha() == PictureAlpha::Blended) {
    BlendWithGdiplus(s.dc.get(), shown, float(left), float(top), float(width), float(height));
    return;
  }
  const BITMAPINFO info = TopDownInfo(int(shown.Stride()), shown.Height());
  SetStretchBltMode(s.dc.get(), StretchMode());
  // Halftone stretching needs the brush origin set again after the mode.
  SetBrushOrgEx(s.dc.get(), 0, 0, nullptr);
  StretchDIBits(s.dc.get(), int(left), int(top), int(width), int(height), 0, 0, shown.Width(),
                shown.Height(), shown.Row(0), &info, DIB_RGB_COLORS, SRCCOPY);
}

void PanelCanvas::BlendPicture(const DecodedPicture& picture, float x, float y, float width,
                               float height) {
  const float scale = float(state_->scale);
  BlendWithGdiplus(state_->dc.get(), picture, x * scale, y * scale, width * scale, height * scale);
}

HDC PanelDc(const DrawPanel& panel) {
  return panel.Canvas().state().dc.get() != nullptr && !panel.Canvas().Empty()
             ? panel.Canvas().state().dc.get()
             : nullptr;
}

HBITMAP PanelBitmap(const DrawPanel& panel) {
  return panel.Canvas().Empty() ? nullptr : panel.Canvas().state().dib.get();
}

}  // namespace qc
