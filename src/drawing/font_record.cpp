#include "drawing/font_record.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qc {
namespace {

constexpr int kMaxFaceBytes = 31;  // a face name fills at most 32 bytes with its zero

}  // namespace

Text EffectiveFace(const FontRecord& font) {
  // The face is a zero-terminated name where Windows keeps it, so it ends at a zero byte.
  Text face = font.face.substr(0, font.face.find('\0'));
  if (face.empty() || face.size() > kMaxFaceBytes)
    return kSongFace;
  return face;
}

int CharacterHeight(const FontRecord& font, int dpi) {
  if (font.size <= 0 || dpi <= 0)
    return 0;
  // MulDiv: the exact product, rounded half away from zero.
  std::int64_t product = std::int64_t{font.size} * dpi;
  std::int64_t height = (product + 36) / 72;
  return static_cast<int>(std::min<std::int64_t>(height, std::numeric_limits<int>::max()));
}

}  // namespace qc
