/*
 * Decodes embedded artwork into premultiplied ARGB images and pairs each picture with its 2x
 * version, which LoadFormPictures marks as twice the pixel density.
 */
#include "app/form_picture.h"

#include "drawing/embedded_assets.h"

namespace qc {

QImage FormPicture(std::string_view asset) {
  const auto bytes = EmbeddedAsset(asset);
  QImage image;
  image.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

const QImage& FormPictures::For(qreal devicePixelRatio) const {
  return devicePixelRatio > 1 && !at2x.isNull() ? at2x : at1x;
}

FormPictures LoadFormPictures(std::string_view asset) {
  FormPictures pictures{FormPicture(asset), FormPicture(At2xAssetName(asset))};
  // With the ratio set, Qt measures the 2x picture in device-independent pixels, half its pixel
  // size.
  pictures.at2x.setDevicePixelRatio(2);
  return pictures;
}

}  // namespace qc
