#pragma once
// Lines as Windows rasterises them, on raw 32-bit rows, so that both platforms paint a panel's
// one-pixel lines alike: every pixel from the start up to, not including, the end point, each
// combined with the panel by the draw mode. It knows nothing of panels or toolkits.

#include <cstdint>

#include "drawing/pixel_rows.h"

namespace qc {

// A draw mode is a raster-operation code minus 1, 0 to 15; 12 is copy pen.
inline constexpr int kCopyPenMode = 12;

// The draw mode's truth table over (pen, destination), applied to every bit of the colour.
// The result's top byte is 0xFF.
std::uint32_t ApplyDrawMode(int mode, std::uint32_t pen, std::uint32_t destination);

// The one-pixel line from (x1, y1) to (x2, y2) in the pen colour (0x??RRGGBB). Coordinates
// may lie anywhere within +-2^27; only the pixels inside the rows are visited.
void DrawThinLine(const PixelRows& rows, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                  std::int64_t y2, std::uint32_t pen, int mode);

}  // namespace qc
