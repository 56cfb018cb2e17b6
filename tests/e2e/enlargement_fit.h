#pragma once
// How much of a picture drawn at twice the pixels no enlargement of the 1x picture can give.

#include <QImage>
#include <QRect>

namespace qc::test {

// Each pixel of the 2x picture's 2 x 2 block over a 1x pixel is predicted from the 4 x 4 pixels
// of the 1x picture around it by the best linear filter, one filter for each place in the block,
// fitted by least squares over the area (given in 1x pixels). Enlarging by the nearest pixel,
// bilinearly, bicubically or by the system's halftone stretch is such a filter and leaves next
// to nothing; texts, rules and artwork drawn at 2x leave what the 1x pixels do not hold. The
// result is the root mean square of what is left, in grey levels.
double UnpredictableDetail(const QImage& one, const QImage& two, const QRect& area);

}  // namespace qc::test
