#pragma once
// A view of 32-bit pixel rows as both platforms keep a panel's image: one 32-bit word per pixel,
// 0x??RRGGBB, top row first. The top byte carries no colour (Qt keeps it at 0xFF, GDI leaves
// it as it likes), so whoever compares pixels masks it off. It owns nothing.

#include <cstddef>
#include <cstdint>

namespace qc {

struct PixelRows {
  std::uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;  // in pixels

  bool Empty() const { return bits == nullptr || width <= 0 || height <= 0; }
  std::uint32_t* Row(int y) const { return bits + y * stride; }
  // The colour at (x, y) as 0xFFRRGGBB; the caller keeps (x, y) inside.
  std::uint32_t At(int x, int y) const { return Row(y)[x] | 0xFF000000u; }
};

}  // namespace qc
