#pragma once
// Whether bytes hold one whole PNG picture, judged from its structure alone, without a decoder
// and so the same on every platform: the signature, the IHDR chunk first with a valid header,
// every chunk complete up to IEND, image data present, and the checksum of every critical chunk
// right. A PNG cut anywhere, or with a damaged header or data chunk, is refused. The compressed
// pixels themselves are not unpacked.

#include <cstdint>
#include <optional>

#include "primitives/text.h"

namespace qc {

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The picture's size, or none when the bytes are not one whole PNG. Bytes after IEND are
// ignored, as decoders ignore them.
std::optional<PngSize> WholePngSize(const Bytes& bytes);

}  // namespace qc
