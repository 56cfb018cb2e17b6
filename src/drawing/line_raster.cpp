/*
 * Paints one-pixel lines directly into 32-bit rows. DrawThinLine works out which of the line's
 * pixels lie inside the rows, and ApplyDrawMode combines each one with the pixel already there.
 */
#include "drawing/line_raster.h"

#include <algorithm>
#include <cstdlib>

namespace qc {

// Each mode bit chooses one (pen, destination) bit pair that yields 1. For example, mode 12 = 4|8
// gives (pen & ~dest) | (pen & dest), which is pen, so it copies the pen.
std::uint32_t ApplyDrawMode(int mode, std::uint32_t pen, std::uint32_t destination) {
  std::uint32_t result = 0;
  if (mode & 1)
    result |= ~pen & ~destination;
  if (mode & 2)
    result |= ~pen & destination;
  if (mode & 4)
    result |= pen & ~destination;
  if (mode & 8)
    result |= pen & destination;
  return 0xFF000000u | (result & 0x00FFFFFFu);
}

// Pixel i of the line is computed directly rather than stepped to, so only the steps that fall
// inside the rows are visited, however far away the end points lie.
void DrawThinLine(const PixelRows& rows, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                  std::int64_t y2, std::uint32_t pen, int mode) {
  if (rows.Empty())
    return;
  const std::int64_t dx = x2 - x1, dy = y2 - y1;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const std::int64_t steps = std::max(std::abs(dx), std::abs(dy));
  if (steps == 0)
    return;
  const std::int64_t minorSpan = xMajor ? std::abs(dy) : std::abs(dx);
  const std::int64_t major0 = xMajor ? x1 : y1, minor0 = xMajor ? y1 : x1;
  const int majorDir = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorDir = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t majorSize = xMajor ? rows.width : rows.height;
  const std::int64_t minorSize = xMajor ? rows.height : rows.width;
  // Step i's major coordinate stays inside the rows only between first and last. Capping last at
  // steps-1 leaves the end point unpainted.
  std::int64_t first = majorDir > 0 ? -major0 : major0 - (majorSize - 1);
  std::int64_t last = majorDir > 0 ? majorSize - 1 - major0 : major0;
  first = std::max<std::int64_t>(first, 0);
  last = std::min(last, steps - 1);
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t major = major0 + majorDir * i;
    // The minor offset is i*minorSpan/steps, rounded half up. For example, with steps 4 and span
    // 1, i=1 gives 6/8=0 and i=2 gives 8/8=1.
    const std::int64_t minor = minor0 + minorDir * ((2 * i * minorSpan + steps) / (2 * steps));
    if (minor < 0 || minor >= minorSize)
      continue;
    const int x = int(xMajor ? major : minor), y = int(xMajor ? minor : major);
    std::uint32_t* line = rows.Row(y);
    line[x] = ApplyDrawMode(mode, pen, line[x]);
  }
}

}  // namespace qc
