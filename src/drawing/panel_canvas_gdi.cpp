// The panel canvas on Windows: a 32-bit top-down DIB section per panel, selected into its own
// memory DC for the panel's life and painted with GDI; one-pixel lines by the rasteriser both
// platforms share, blended pictures through GDI+.
#include "drawing/panel_canvas.h"

#include <algorithm>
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
  int width = 0;
  int height = 0;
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
  UniqueFont font;  // null: the stock default GUI font
  bool fontMade = false;
  int lineHeight = 0;

  HFONT Font() {
    if (!fontMade) {
      if (record) {
        const LOGFONTW logical = LogFontOf(*record);
        font.reset(CreateFontIndirectW(&logical));
      }
      fontMade = true;
    }
    return font ? font.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  void PreparePicture(const PanelLook& look, Colour colour);
};

void PanelCanvas::State::PreparePicture(const PanelLook& look, Colour colour) {
  const DecodedPicture decoded = DecodePicture(look.backgroundPicture);
  if (decoded.IsNull())
    return;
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
  placement = PicturePlacement(look.layout, pw, ph, width, height);
  if (look.layout == PictureLayout::FitCentred &&
      (placement.Width() != pw || placement.Height() != ph))
    picture = Stretched(picture, placement.Width(), placement.Height());
  if (look.layout == PictureLayout::Tiled && !picture.IsNull()) {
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

PanelCanvas::PanelCanvas(int width, int height, const PanelLook& look)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  const Colour colour =
      look.backgroundColour == kNoColour ? kButtonFace : look.backgroundColour & 0xFFFFFF;
  s.background.reset(CreateSolidBrush(ToColorRef(colour)));
  if (width > 0 && height > 0) {
    const BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    s.dib.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    s.dc.reset(CreateCompatibleDC(nullptr));
    if (s.dib && s.dc) {
      s.dibSelected.emplace(s.dc.get(), s.dib.get());
      s.bits = static_cast<std::uint32_t*>(bits);
      s.width = width;
      s.height = height;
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

PixelRows PanelCanvas::Rows() const {
  if (Empty())
    return {};
  // GDI may still hold drawing calls in its batch; the raw pixels must show them.
  GdiFlush();
  return {state_->bits, state_->width, state_->height, state_->width};
}

void PanelCanvas::PaintBackground(const PixelRect& rect) {
  State& s = *state_;
  HDC dc = s.dc.get();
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
    DrawThinLine(Rows(), x1, y1, x2, y2, DibPixel(colour), mode);
    return;
  }
  const int maxWidth = 2 * (s.width + s.height) + 2;
  UniquePen pen(CreatePen(PS_SOLID, std::min(width, maxWidth), ToColorRef(colour)));
  if (!pen)
    return;
  ObjectSelection selected(s.dc.get(), pen.get());
  const int previous = SetROP2(s.dc.get(), mode + 1);
  MoveToEx(s.dc.get(), x1, y1, nullptr);
  LineTo(s.dc.get(), x2, y2);
  SetROP2(s.dc.get(), previous);
}

bool PanelCanvas::CanWriteText() const {
  return true;
}

void PanelCanvas::SetFont(const std::optional<FontRecord>& font) {
  State& s = *state_;
  s.record = font;
  s.font.reset();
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
  ObjectSelection selected(dc, s.Font());
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  SetTextColor(dc, ToColorRef(colour));
  SetBkMode(dc, background == kNoColour ? TRANSPARENT : OPAQUE);
  SetBkColor(dc, ToColorRef(background));
  for (const TextLine& line : lines)
    TextOutW(dc, x, line.top, reinterpret_cast<const wchar_t*>(line.text.data()),
             int(line.text.size()));
}

void PanelCanvas::DrawPicture(const DecodedPicture& picture, std::int64_t left, std::int64_t top,
                              std::int64_t width, std::int64_t height, bool mirrorX, bool mirrorY) {
  State& s = *state_;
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
  BlendWithGdiplus(state_->dc.get(), picture, x, y, width, height);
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
