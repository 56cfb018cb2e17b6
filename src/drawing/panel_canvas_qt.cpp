// The panel canvas on Linux: a QImage of Format_RGB32 painted with QPainter, or by hand where
// Windows' pixel rules differ from Qt's.
#include "drawing/panel_canvas.h"

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

#include "drawing/draw_panel_qt.h"
#include "drawing/line_raster.h"
#include "drawing/picture_decoding.h"

namespace qc {
namespace {

// Above this a stretched picture is drawn through the painter's transform instead of being
// scaled into a temporary image first.
constexpr qint64 kMaxPrescaledPixels = qint64{4} << 20;

QRgb ToRgb(Colour colour) {
  return qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// The decoded pixels as a QImage without copying them; the picture must outlive the image.
QImage View(const DecodedPicture& picture) {
  if (picture.IsNull())
    return {};
  return QImage(reinterpret_cast<const uchar*>(picture.Row(0)), picture.Width(), picture.Height(),
                picture.Stride() * 4,
                picture.Alpha() == PictureAlpha::Opaque ? QImage::Format_RGB32
                                                        : QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

struct PanelCanvas::State {
  QImage pixels;
  Colour background = 0;
  PictureLayout layout = PictureLayout::Natural;
  DecodedPicture decoded;  // the background picture's pixels, which picture views
  QImage picture;          // null when none or undecodable
  QRect pictureRect;       // where layouts 0 and 2 put it
  QImage fitted;           // layout 2: the picture scaled once to pictureRect's size
  std::optional<FontRecord> font;
  QFont qfont;
  std::optional<QFontMetrics> metrics;  // made on first use, with the font

  const QFontMetrics& Metrics() {
    if (!metrics) {
      qfont = QtFontOf(font);
      metrics.emplace(qfont);
    }
    return *metrics;
  }
  void DrawWideLine(int x1, int y1, int x2, int y2, int width, QRgb pen, int mode);
};

PanelCanvas::PanelCanvas(int width, int height, const PanelLook& look)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.background = look.backgroundColour == kNoColour ? kButtonFace : look.backgroundColour;
  s.layout = look.layout;
  if (width > 0 && height > 0)
    s.pixels = QImage(width, height, QImage::Format_RGB32);
  // Decoded once here: every clear redraws the picture.
  s.decoded = DecodePicture(look.backgroundPicture);
  s.picture = View(s.decoded);
  if (s.picture.isNull())
    return;
  s.pictureRect = QRect(QPoint(0, 0), s.picture.size());
  if (look.layout == PictureLayout::FitCentred && !s.pixels.isNull()) {
    const PixelRect placed =
        PicturePlacement(look.layout, s.picture.width(), s.picture.height(), width, height);
    s.pictureRect = QRect(placed.left, placed.top, placed.Width(), placed.Height());
    s.fitted = s.pictureRect.size() == s.picture.size()
                   ? s.picture
                   : s.picture.scaled(s.pictureRect.size(), Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation);
  }
}

PanelCanvas::~PanelCanvas() = default;

bool PanelCanvas::Empty() const {
  return state_->pixels.isNull();
}
int PanelCanvas::Width() const {
  return state_->pixels.width();
}
int PanelCanvas::Height() const {
  return state_->pixels.height();
}

PixelRows PanelCanvas::Rows() const {
  QImage& pixels = state_->pixels;
  if (pixels.isNull())
    return {};
  return {reinterpret_cast<std::uint32_t*>(pixels.bits()), pixels.width(), pixels.height(),
          pixels.bytesPerLine() / 4};
}

void PanelCanvas::PaintBackground(const PixelRect& r) {
  State& s = *state_;
  const QRect rect(r.left, r.top, r.Width(), r.Height());
  QPainter painter(&s.pixels);
  painter.setClipRect(rect);
  painter.fillRect(rect, QColor(ToRgb(s.background)));
  if (s.picture.isNull())
    return;
  switch (s.layout) {
    case PictureLayout::Natural:
      painter.drawImage(s.pictureRect.topLeft(), s.picture);
      break;
    case PictureLayout::Tiled:
      // The brush's tiles start at the client's top-left, whatever part is cleared.
      painter.fillRect(rect, QBrush(s.picture));
      break;
    case PictureLayout::FitCentred:
      painter.drawImage(s.pictureRect.topLeft(), s.fitted);
      break;
  }
}

// Wider pens are stroked by Qt into a mask, which the draw mode then combines with the panel.
void PanelCanvas::State::DrawWideLine(int x1, int y1, int x2, int y2, int width, QRgb pen,
                                      int mode) {
  QImage mask(pixels.size(), QImage::Format_Alpha8);
  mask.fill(0);
  {
    QPainter painter(&mask);
    const int maxWidth = 2 * (pixels.width() + pixels.height()) + 2;
    painter.setPen(
        QPen(Qt::black, std::min(width, maxWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
  }
  for (int y = 0; y < pixels.height(); ++y) {
    const uchar* covered = mask.constScanLine(y);
    QRgb* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
    for (int x = 0; x < pixels.width(); ++x)
      if (covered[x])
        line[x] = ApplyDrawMode(mode, pen, line[x]);
  }
}

void PanelCanvas::DrawLine(int x1, int y1, int x2, int y2, int width, Colour colour, int mode) {
  const QRgb pen = ToRgb(colour);
  if (width <= 1)
    DrawThinLine(Rows(), x1, y1, x2, y2, pen, mode);
  else
    state_->DrawWideLine(x1, y1, x2, y2, width, pen, mode);
}

bool PanelCanvas::CanWriteText() const {
  // Text needs Qt's font database, which only exists with a GUI application.
  return qGuiApp != nullptr;
}

void PanelCanvas::SetFont(const std::optional<FontRecord>& font) {
  state_->font = font;
  state_->metrics.reset();
}

int PanelCanvas::LineHeight() {
  return state_->Metrics().height();
}

void PanelCanvas::WriteLines(int x, std::span<const TextLine> lines, Colour colour,
                             Colour background) {
  State& s = *state_;
  const QFontMetrics& metrics = s.Metrics();
  const int angle = s.font ? s.font->angle : 0;
  const int lineHeight = metrics.height();
  QPainter painter(&s.pixels);
  painter.setFont(s.qfont);
  painter.setPen(QColor(ToRgb(colour)));
  for (const TextLine& line : lines) {
    const QString shown = QString::fromUtf16(line.text.data(), qsizetype(line.text.size()));
    painter.save();
    painter.translate(x, line.top);
    // Tenths of a degree counter-clockwise, about the line's top-left corner.
    if (angle != 0)
      painter.rotate(-angle / 10.0);
    if (background != kNoColour) {
      painter.fillRect(QRect(0, 0, metrics.horizontalAdvance(shown), lineHeight),
                       QColor(ToRgb(background)));
    }
    painter.drawText(QPoint(0, metrics.ascent()), shown);
    painter.restore();
  }
}

void PanelCanvas::DrawPicture(const DecodedPicture& picture, std::int64_t left, std::int64_t top,
                              std::int64_t width, std::int64_t height, bool mirrorX, bool mirrorY) {
  QImage image = View(picture);
  if (mirrorX || mirrorY)
    image = image.mirrored(mirrorX, mirrorY);
  QPainter painter(&state_->pixels);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // The rectangle overlaps the client, so its corner fits an int even when its size does not.
  const QPoint corner{int(left), int(top)};
  if (image.width() == width && image.height() == height) {
    painter.drawImage(corner, image);
  } else if (width * height <= kMaxPrescaledPixels) {
    // Qt's own scaling averages when it shrinks, which the painter's transform does not.
    painter.drawImage(corner, image.scaled(int(width), int(height), Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation));
  } else {
    painter.drawImage(QRectF(double(left), double(top), double(width), double(height)), image);
  }
}

void PanelCanvas::BlendPicture(const DecodedPicture& picture, float x, float y, float width,
                               float height) {
  const QImage image = View(picture);
  const QRectF target(x, y, width, height);
  QImage source = image;
  const QSize size(qRound(std::abs(target.width())), qRound(std::abs(target.height())));
  if (!size.isEmpty() && qint64{size.width()} * size.height() <= kMaxPrescaledPixels &&
      (size.width() < image.width() || size.height() < image.height()))
    source = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPainter painter(&state_->pixels);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, source);
}

const QImage& PanelPixels(const DrawPanel& panel) {
  return panel.Canvas().state().pixels;
}

}  // namespace qc
