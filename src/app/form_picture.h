#pragma once
// The form pictures as the window draws them: decoded from the embedded artwork, each with its
// version at twice the pixels ("button_search.jpg" -> "button_search@2x.png") where the artwork
// has one. Nothing is scaled here: the painter scales whichever version suits the screen.

#include <QImage>

#include <string>
#include <string_view>
#include "drawing/embedded_assets.h"

namespace qc {

// The decoded picture of an embedded asset; a null image when it is missing.
QImage FormPicture(std::string_view asset);

struct FormPictures {
  QImage at1x;
  QImage at2x;  // with a device pixel ratio of 2; null where the artwork has none

  // The version to draw on a device of the given pixel ratio: at 1 the 1x picture, so that
  // 100 % stays exactly as it is; above 1 the 2x one where there is one, which the painter
  // scales smoothly to ratios such as 1.5.
  const QImage& For(qreal devicePixelRatio) const;
  // In device-independent pixels, the same for both versions.
  QSize Size() const { return at1x.size(); }
};

FormPictures LoadFormPictures(std::string_view asset);

}  // namespace qc
