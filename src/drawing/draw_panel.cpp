// The panel operations: arguments normalised and clipped here, recorded as plain structs when
// asked, and played into the platform's canvas (panel_canvas.h), which does the pixel work.
#include "drawing/draw_panel.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "drawing/gbk_to_unicode.h"
#include "drawing/line_raster.h"
#include "drawing/panel_canvas.h"
#include "drawing/picture_decoding.h"
#include "drawing/sha1.h"

namespace qc {
namespace {

constexpr int kMaxClientSide = 16384;
constexpr std::int64_t kMaxClientPixels = std::int64_t{64} << 20;
// GDI's own coordinate space is 27 bits wide; clamping to it keeps line arithmetic in 64 bits.
constexpr std::int64_t kCoordLimit = std::int64_t{1} << 27;
// Nothing further out than this can reach a panel; it also keeps the painters' fixed-point text
// positions from overflowing.
constexpr std::int64_t kTextCoordLimit = 1 << 24;
// A line longer than this cannot show on any panel, and shaping it would take long.
constexpr std::size_t kMaxLineUnits = 8192;
constexpr int kLineGap = 2;

int ClampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

std::vector<std::string_view> SplitLines(const Text& text) {
  std::vector<std::string_view> lines;
  std::string_view rest(text);
  std::size_t start = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '\r' && rest[i] != '\n')
      continue;
    lines.push_back(rest.substr(start, i - start));
    if (rest[i] == '\r' && i + 1 < rest.size() && rest[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  lines.push_back(rest.substr(start));
  return lines;
}

std::unordered_map<WindowHandle, DrawPanel*>& LivePanels() {
  // Never destroyed, so a panel released at exit after this file's statics still finds it.
  static auto* panels = new std::unordered_map<WindowHandle, DrawPanel*>;
  return *panels;
}

WindowHandle NewHandle() {
  // Handles are never reused, so a handle kept past its panel's end cannot name another one.
  static WindowHandle next = 0x10000;
  return next += 0x10;
}

}  // namespace

struct DrawPanel::Impl {
  PanelLook look;
  std::unique_ptr<PanelCanvas> canvas;
  std::optional<FontRecord> font;
  Recording recording = Recording::Off;
  std::vector<PanelOp> ops;
  std::function<void()> changed;
  WindowHandle handle = 0;

  void Record(PanelOp op) {
    if (recording == Recording::On)
      ops.push_back(std::move(op));
  }
};

DrawPanel::DrawPanel(const PanelLook& look) : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.look = look;
  int width = std::clamp(look.clientWidth, 0, kMaxClientSide);
  int height = std::clamp(look.clientHeight, 0, kMaxClientSide);
  if (width > 0 && std::int64_t{width} * height > kMaxClientPixels)
    height = int(kMaxClientPixels / width);
  d.look.clientWidth = width;
  d.look.clientHeight = height;
  d.canvas = std::make_unique<PanelCanvas>(width, height, d.look);
  if (!d.canvas->Empty())
    d.canvas->PaintBackground({0, 0, d.canvas->Width(), d.canvas->Height()});
  d.handle = NewHandle();
  LivePanels()[d.handle] = this;
}

DrawPanel::~DrawPanel() {
  LivePanels().erase(impl_->handle);
}

void DrawPanel::ClearRect(std::optional<int> left, std::optional<int> top, std::optional<int> width,
                          std::optional<int> height) {
  Impl& d = *impl_;
  const std::int64_t l = left.value_or(0), t = top.value_or(0);
  const std::int64_t r = width ? l + *width : d.look.clientWidth;
  const std::int64_t b = height ? t + *height : d.look.clientHeight;
  ClearRectOp op{ClampToInt(std::min(l, r)), ClampToInt(std::min(t, b)), ClampToInt(std::max(l, r)),
                 ClampToInt(std::max(t, b))};
  d.Record(op);
  const int cw = d.canvas->Width(), ch = d.canvas->Height();
  const int x0 = std::clamp(op.left, 0, cw), x1 = std::clamp(op.right, 0, cw);
  const int y0 = std::clamp(op.top, 0, ch), y1 = std::clamp(op.bottom, 0, ch);
  if (x0 == x1 || y0 == y1)
    return;
  d.canvas->PaintBackground({x0, y0, x1, y1});
  NotifyChanged();
}

void DrawPanel::DrawLine(int x1, int y1, int x2, int y2) {
  Impl& d = *impl_;
  d.Record(DrawLineOp{x1, y1, x2, y2, d.look.penColour});
  if (d.canvas->Empty())
    return;
  // Windows ignores an invalid draw mode and keeps copy pen.
  const int mode = d.look.drawMode >= 0 && d.look.drawMode <= 15 ? d.look.drawMode : kCopyPenMode;
  auto clamp = [](int v) { return int(std::clamp<std::int64_t>(v, -kCoordLimit, kCoordLimit)); };
  d.canvas->DrawLine(clamp(x1), clamp(y1), clamp(x2), clamp(y2), d.look.penWidth, d.look.penColour,
                     mode);
  NotifyChanged();
}

void DrawPanel::WriteAt(int x, int y, const Text& text) {
  Impl& d = *impl_;
  std::optional<OpFont> opFont;
  if (d.font)
    opFont = OpFont{EffectiveFace(*d.font), d.font->size, d.font->bold != 0};
  d.Record(WriteAtOp{x, y, text, opFont, d.look.textColour});
  PanelCanvas& canvas = *d.canvas;
  if (text.empty() || canvas.Empty() || !canvas.CanWriteText())
    return;
  const int lineHeight = canvas.LineHeight();
  const int angle = d.font ? d.font->angle : 0;
  std::vector<PanelCanvas::TextLine> shown;
  std::int64_t top = y;
  for (std::string_view line : SplitLines(text)) {
    const std::int64_t lineTop = top;
    // Every line of one font is equally tall, an empty one too.
    top += lineHeight + kLineGap;
    if (line.empty())
      continue;
    if (std::abs(lineTop) > kTextCoordLimit || std::abs(std::int64_t{x}) > kTextCoordLimit)
      continue;
    if (angle == 0 && (lineTop + lineHeight <= 0 || x >= canvas.Width()))
      continue;
    if (angle == 0 && lineTop >= canvas.Height())
      break;
    std::u16string units = GbkToUtf16(Text(line));
    units.resize(std::min(units.size(), kMaxLineUnits));
    shown.push_back({int(lineTop), std::move(units)});
  }
  canvas.WriteLines(x, shown, d.look.textColour, d.look.textBackground);
  NotifyChanged();
}

void DrawPanel::DrawPicture(const Bytes& picture, int left, int top, std::optional<int> width,
                            std::optional<int> height) {
  Impl& d = *impl_;
  std::optional<std::string> format = PictureFormatOf(picture);
  const DecodedPicture image = format ? DecodePicture(picture) : DecodedPicture();
  const int w = width.value_or(image.IsNull() ? 0 : image.Width());
  const int h = height.value_or(image.IsNull() ? 0 : image.Height());
  if (d.recording == Recording::On)
    d.Record(DrawPictureOp{left, top, w, h, format, Sha1Hex(picture)});
  if (image.IsNull() || w == 0 || h == 0 || d.canvas->Empty())
    return;
  // A negative extent mirrors the picture into the rectangle on the other side, as a stretched
  // copy does on Windows.
  const std::int64_t l = std::min<std::int64_t>(left, std::int64_t{left} + w);
  const std::int64_t t = std::min<std::int64_t>(top, std::int64_t{top} + h);
  const std::int64_t aw = std::abs(std::int64_t{w}), ah = std::abs(std::int64_t{h});
  if (l >= d.canvas->Width() || t >= d.canvas->Height() || l + aw <= 0 || t + ah <= 0)
    return;
  d.canvas->DrawPicture(image, l, t, aw, ah, w < 0, h < 0);
  NotifyChanged();
}

void DrawPanel::SetFont(const FontRecord& font) {
  impl_->font = font;
  impl_->canvas->SetFont(font);
}
std::optional<FontRecord> DrawPanel::Font() const {
  return impl_->font;
}
void DrawPanel::SetTextColour(Colour colour) {
  impl_->look.textColour = colour;
}
Colour DrawPanel::TextColour() const {
  return impl_->look.textColour;
}
void DrawPanel::SetTextBackground(Colour colour) {
  impl_->look.textBackground = colour;
}
const PanelLook& DrawPanel::Look() const {
  return impl_->look;
}

PanelCanvas& DrawPanel::Canvas() {
  return *impl_->canvas;
}
const PanelCanvas& DrawPanel::Canvas() const {
  return *impl_->canvas;
}

WindowHandle DrawPanel::Handle() const {
  return impl_->handle;
}
DrawPanel* DrawPanel::FromHandle(WindowHandle handle) {
  auto found = LivePanels().find(handle);
  return found == LivePanels().end() ? nullptr : found->second;
}

void DrawPanel::SetRecording(Recording recording) {
  impl_->recording = recording;
  if (recording == Recording::Off)
    impl_->ops.clear();
}
const std::vector<PanelOp>& DrawPanel::Ops() const {
  return impl_->ops;
}
void DrawPanel::RecordOp(PanelOp op) {
  impl_->Record(std::move(op));
}

void DrawPanel::SetChangedCallback(std::function<void()> callback) {
  impl_->changed = std::move(callback);
}
void DrawPanel::NotifyChanged() {
  if (impl_->changed)
    impl_->changed();
}

}  // namespace qc
