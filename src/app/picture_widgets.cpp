#include "app/picture_widgets.h"

#include <QPainter>
#include <cstdlib>

namespace qc {
namespace {

bool CarriesTransparency(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      if (qAlpha(line[x]) != 255)
        return true;
    }
  }
  return false;
}

// Turns the button's transparent colour (the top-left pixel's without one) into alpha. A
// picture that carries its own transparency, as the lossless ones at 2x do, is left as it is.
void KeyOut(QImage& picture, Colour transparent) {
  if (picture.isNull() || CarriesTransparency(picture))
    return;
  const QRgb key = transparent == kNoColour
                       ? picture.pixel(0, 0)
                       : qRgb(RedOf(transparent), GreenOf(transparent), BlueOf(transparent));
  // JPEG pictures only come close to their key colour, so near misses count as transparent.
  for (int y = 0; y < picture.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = line[x];
      if (std::abs(qRed(p) - qRed(key)) + std::abs(qGreen(p) - qGreen(key)) +
              std::abs(qBlue(p) - qBlue(key)) <=
          24) {
        line[x] = 0;
      }
    }
  }
}

}  // namespace

PicBox::PicBox(const ControlSpec& spec, QWidget* parent)
    : QWidget(parent), pictures_(LoadFormPictures(spec.picture)), mode_(spec.pictureMode) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PicBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Above one device pixel per pixel the 2x picture is drawn where there is one, and whatever
  // is scaled is scaled smoothly, so nothing turns blocky.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.fillRect(rect(), palette().button());
  const QImage& picture = pictures_.For(devicePixelRatioF());
  if (picture.isNull())
    return;
  switch (mode_) {
    case PictureMode::Natural:
      painter.drawImage(0, 0, picture);
      break;
    case PictureMode::Stretched:
      painter.drawImage(rect(), picture);
      break;
    case PictureMode::Fitted: {
      QSize size = pictures_.Size();
      if (size.width() > width() || size.height() > height()) {
        size.scale(this->size(), Qt::KeepAspectRatio);
      }
      painter.drawImage(
          QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size),
          picture);
      break;
    }
  }
}

SuperBtn::SuperBtn(const ControlSpec& spec, QWidget* parent)
    : QAbstractButton(parent), pictures_(LoadFormPictures(spec.picture)) {
  KeyOut(pictures_.at1x, spec.transparentColour);
  KeyOut(pictures_.at2x, spec.transparentColour);
  setFocusPolicy(spec.tabStop ? Qt::TabFocus : Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
}

void SuperBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const int shift = isDown() ? 1 : 0;
  painter.drawImage(shift, shift, pictures_.For(devicePixelRatioF()));
  // A flat button draws its border line only while the pointer is on it.
  if (underMouse()) {
    painter.setPen(QColor(0x7F, 0xA8, 0xD8));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

}  // namespace qc
