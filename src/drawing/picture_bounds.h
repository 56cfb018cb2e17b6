#pragma once
// How large a picture may be before anything decodes it. Hostile bytes can claim a canvas of
// any size in a few bytes of header; every decoder asks here first, from the header alone,
// and again of what it decoded. It decodes nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qc {

struct PictureExtent {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// Within the side and pixel limits, and no more pixels than that many bytes could encode.
bool PlausibleExtent(std::int64_t width, std::int64_t height, std::size_t byteCount);

// The largest canvas a decoder may set up for these bytes, read from their headers: for a GIF
// the logical screen widened to reach the first frame, for an icon or cursor the largest of its
// images. None when the header cannot be read. format: "BMP", "JPEG", "GIF", "ICO", "CUR" or
// "PNG".
std::optional<PictureExtent> ClaimedExtent(std::span<const std::uint8_t> bytes,
                                           std::string_view format);

}  // namespace qc
