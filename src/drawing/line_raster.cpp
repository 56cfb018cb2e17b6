#include "drawing/line_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qc {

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

namespace {

std::int64_t DeviceEdge(std::int64_t client, double scale) {
  return std::int64_t(std::floor(double(client) * scale + 0.5));
}

// Calls paint(x, y, xMajor) for every client pixel of the line that lies inside a client of
// width x height. Pixel i of the line is computed directly rather than stepped to, so only the
// steps that fall inside are visited, however far away the end points lie.
template <typename Paint>
void ForEachLinePixel(std::int64_t width, std::int64_t height, std::int64_t x1, std::int64_t y1,
                      std::int64_t x2, std::int64_t y2, Paint paint) {
  const std::int64_t dx = x2 - x1, dy = y2 - y1;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const std::int64_t steps = std::max(std::abs(dx), std::abs(dy));
  if (steps == 0)
    return;
  const std::int64_t minorSpan = xMajor ? std::abs(dy) : std::abs(dx);
  const std::int64_t major0 = xMajor ? x1 : y1, minor0 = xMajor ? y1 : x1;
  const int majorDir = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorDir = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t majorSize = xMajor ? width : height;
  const std::int64_t minorSize = xMajor ? height : width;
  std::int64_t first = majorDir > 0 ? -major0 : major0 - (majorSize - 1);
  std::int64_t last = majorDir > 0 ? majorSize - 1 - major0 : major0;
  first = std::max<std::int64_t>(first, 0);
  last = std::min(last, steps - 1);
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t major = major0 + majorDir * i;
    const std::int64_t minor = minor0 + minorDir * ((2 * i * minorSpan + steps) / (2 * steps));
    if (minor < 0 || minor >= minorSize)
      continue;
    paint(xMajor ? major : minor, xMajor ? minor : major, xMajor);
  }
}

}  // namespace

void DrawThinLine(const PixelRows& rows, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                  std::int64_t y2, std::uint32_t pen, int mode) {
  if (rows.Empty())
    return;
  ForEachLinePixel(rows.width, rows.height, x1, y1, x2, y2,
                   [&](std::int64_t x, std::int64_t y, bool) {
                     std::uint32_t* line = rows.Row(int(y));
                     line[x] = ApplyDrawMode(mode, pen, line[x]);
                   });
}

void DrawThinLineScaled(const PixelRows& rows, double scale, std::int64_t x1, std::int64_t y1,
                        std::int64_t x2, std::int64_t y2, std::uint32_t pen, int mode) {
  if (scale == 1.0) {
    DrawThinLine(rows, x1, y1, x2, y2, pen, mode);
    return;
  }
  if (rows.Empty() || !(scale > 0))
    return;
  const std::int64_t thickness = std::max<std::int64_t>(1, DeviceEdge(1, scale));
  const auto clientWidth = std::int64_t(std::ceil(rows.width / scale));
  const auto clientHeight = std::int64_t(std::ceil(rows.height / scale));
  ForEachLinePixel(
      clientWidth, clientHeight, x1, y1, x2, y2, [&](std::int64_t x, std::int64_t y, bool xMajor) {
        // Along the line the client pixel's own device pixels; across it a fixed thickness.
        const std::int64_t left = DeviceEdge(x, scale), top = DeviceEdge(y, scale);
        const std::int64_t right = xMajor ? DeviceEdge(x + 1, scale) : left + thickness;
        const std::int64_t bottom = xMajor ? top + thickness : DeviceEdge(y + 1, scale);
        for (std::int64_t dy = top; dy < std::min<std::int64_t>(bottom, rows.height); ++dy) {
          std::uint32_t* line = rows.Row(int(dy));
          for (std::int64_t dx = left; dx < std::min<std::int64_t>(right, rows.width); ++dx)
            line[dx] = ApplyDrawMode(mode, pen, line[dx]);
        }
      });
}

}  // namespace qc
