// The panel operations: arguments normalised and clipped here, recorded as plain structs when
// asked, and played into the platform's canvas (panel_canvas.h), which does the pixel work.
#include "drawing/draw_panel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "drawing/gbk_to_unicode.h"
#include "drawing/line_raster.h"
#include "drawing/panel_canvas.h"
#include "drawing/panel_replay.h"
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
  PanelReplay replay;
  std::optional<FontRecord> font;
  Recording recording = Recording::Off;
  std::vector<PanelOp> ops;
  PanelTexts texts;
  std::function<void()> changed;
  WindowHandle handle = 0;

  PixelRect Client() const { return {0, 0, look.clientWidth, look.clientHeight}; }
  PixelRect Clipped(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) const {
    auto clamp = [](std::int64_t v, int hi) { return int(std::clamp<std::int64_t>(v, 0, hi)); };
    return {clamp(l, look.clientWidth), clamp(t, look.clientHeight), clamp(r, look.clientWidth),
            clamp(b, look.clientHeight)};
  }
  void Log(ReplayStep step, const PixelRect& bounds) {
    replay.Add(std::move(step), bounds, look.clientWidth, look.clientHeight);
  }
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
  d.texts.Cleared(op.left, op.top, op.right, op.bottom);
  const int cw = d.canvas->Width(), ch = d.canvas->Height();
  const int x0 = std::clamp(op.left, 0, cw), x1 = std::clamp(op.right, 0, cw);
  const int y0 = std::clamp(op.top, 0, ch), y1 = std::clamp(op.bottom, 0, ch);
  if (x0 == x1 || y0 == y1)
    return;
  d.canvas->PaintBackground({x0, y0, x1, y1});
  d.Log(BackgroundStep{{x0, y0, x1, y1}}, {x0, y0, x1, y1});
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
  const LineStep step{clamp(x1),       clamp(y1),        clamp(x2), clamp(y2),
                      d.look.penWidth, d.look.penColour, mode};
  d.canvas->DrawLine(step.x1, step.y1, step.x2, step.y2, step.width, step.colour, step.mode);
  const std::int64_t reach = std::max(1, d.look.penWidth);
  d.Log(step,
        d.Clipped(std::min(step.x1, step.x2) - reach, std::min(step.y1, step.y2) - reach,
                  std::max(step.x1, step.x2) + reach + 1, std::max(step.y1, step.y2) + reach + 1));
  NotifyChanged();
}

void DrawPanel::WriteAt(int x, int y, const Text& text) {
  Impl& d = *impl_;
  std::optional<OpFont> opFont;
  if (d.font)
    opFont = OpFont{EffectiveFace(*d.font), d.font->size, d.font->bold != 0};
  d.Record(WriteAtOp{x, y, text, opFont, d.look.textColour});
  d.texts.Written(x, y, text, d.look.clientWidth, d.look.clientHeight);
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
  if (!shown.empty()) {
    // Unturned text runs right from x and down over its lines; turned text may reach anywhere.
    const PixelRect bounds = angle == 0
                                 ? d.Clipped(x, shown.front().top, d.look.clientWidth,
                                             std::int64_t{shown.back().top} + lineHeight + kLineGap)
                                 : d.Client();
    d.Log(TextStep{d.font, x, std::move(shown), d.look.textColour, d.look.textBackground}, bounds);
  }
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
  d.Log(PictureStep{image, l, t, aw, ah, w < 0, h < 0}, d.Clipped(l, t, l + aw, t + ah));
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

void DrawPanel::BlendPicture(const DecodedPicture& picture, float x, float y, float width,
                             float height) {
  Impl& d = *impl_;
  if (d.canvas->Empty())
    return;
  d.canvas->BlendPicture(picture, x, y, width, height);
  const double l = std::min<double>(x, double(x) + width),
               r = std::max<double>(x, double(x) + width);
  const double t = std::min<double>(y, double(y) + height),
               b = std::max<double>(y, double(y) + height);
  d.Log(BlendStep{picture, x, y, width, height},
        d.Clipped(std::int64_t(std::floor(l)) - 1, std::int64_t(std::floor(t)) - 1,
                  std::int64_t(std::ceil(r)) + 1, std::int64_t(std::ceil(b)) + 1));
}

bool DrawPanel::SetDeviceScale(double scale) {
  Impl& d = *impl_;
  scale = std::clamp(scale, 1.0, 4.0);
  if (scale == d.canvas->Scale())
    return true;
  // Without the whole log the panel cannot be rebuilt; the view then enlarges what it has.
  if (!d.replay.Complete())
    return false;
  auto canvas =
      std::make_unique<PanelCanvas>(d.look.clientWidth, d.look.clientHeight, d.look, scale);
  if (!canvas->Empty()) {
    canvas->PaintBackground(d.Client());
    d.replay.PlayInto(*canvas, d.font);
  }
  d.canvas = std::move(canvas);
  NotifyChanged();
  return true;
}

double DrawPanel::DeviceScale() const {
  return impl_->canvas->Scale();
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

const PanelTexts& DrawPanel::Texts() const {
  return impl_->texts;
}

void DrawPanel::SetChangedCallback(std::function<void()> callback) {
  impl_->changed = std::move(callback);
}
void DrawPanel::NotifyChanged() {
  if (impl_->changed)
    impl_->changed();
}

}  // namespace qc
