// The geometry both platforms' canvases share.
#include "drawing/panel_canvas.h"

#include <algorithm>
#include <cstdint>

namespace qc {

PixelRect PicturePlacement(PictureLayout layout, int pictureWidth, int pictureHeight,
                           int clientWidth, int clientHeight) {
  if (layout != PictureLayout::FitCentred)
    return {0, 0, pictureWidth, pictureHeight};
  const std::int64_t pw = pictureWidth, ph = pictureHeight;
  const std::int64_t cw = clientWidth, ch = clientHeight;
  std::int64_t w = pw, h = ph;
  // Only a picture wider or taller than the client shrinks. If pw*ch >= ph*cw, the width is the
  // limit: 200x100 in a 100x100 client gives w=100, h=(20000+200)/400=50.
  if (pw > cw || ph > ch) {
    // Rounded to the nearest pixel, half up.
    if (pw * ch >= ph * cw) {
      w = cw;
      h = std::max<std::int64_t>(1, (2 * ph * cw + pw) / (2 * pw));
    } else {
      w = std::max<std::int64_t>(1, (2 * pw * ch + ph) / (2 * ph));
      h = ch;
    }
  }
  // The leftover space is halved rounding down, so an odd pixel goes to the right or bottom.
  const int left = int((cw - w) / 2), top = int((ch - h) / 2);
  return {left, top, left + int(w), top + int(h)};
}

}  // namespace qc
