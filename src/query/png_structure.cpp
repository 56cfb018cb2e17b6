/*
 * Checks a PNG by walking its chunks from the signature to IEND without decoding any pixels. Each
 * chunk's framing must fit inside the bytes, and its type must be four letters. Critical chunks
 * must carry a matching table-driven CRC. The IHDR header gives the size, and the order of PLTE,
 * IDAT and IEND is checked along the way.
 */
#include "query/png_structure.h"

#include <algorithm>
#include <array>

namespace qc {
namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Reads four bytes at at as a big-endian number; every caller first checks that they lie within
// bytes.
std::uint32_t BigEndian(const Bytes& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

const std::array<std::uint32_t, 256>& CrcTable() {
  // Built once, on first use: each entry is its byte value run through eight CRC shift steps.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// The CRC-32 of the chunk's type and data, as PNG stores it after them.
std::uint32_t ChunkCrc(const Bytes& bytes, std::size_t typeAt, std::size_t length) {
  const auto& table = CrcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  // Covers the four type bytes and the data, but not the length field.
  for (std::size_t i = typeAt; i < typeAt + 4 + length; ++i)
    c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

bool IsLetter(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HasType(const Bytes& bytes, std::size_t at, const char* type) {
  return std::equal(type, type + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// The colour types and the bit depths each allows.
bool ValidFormat(std::uint8_t depth, std::uint8_t colour) {
  switch (colour) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

}  // namespace

std::optional<PngSize> WholePngSize(const Bytes& bytes) {
  if (bytes.size() < sizeof kSignature ||
      !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
    return std::nullopt;
  PngSize size;
  bool palette = false;
  bool needsPalette = false;
  bool data = false;
  std::size_t at = sizeof kSignature;
  for (bool first = true;; first = false) {
    // Length, type, data and CRC must all be there.
    if (bytes.size() - at < 12)
      return std::nullopt;
    // at never passes the end: each step moves it to the end of a chunk that was already checked
    // to fit, so the subtraction above cannot wrap.
    const std::uint32_t length = BigEndian(bytes, at);
    if (length > 0x7FFFFFFFu || bytes.size() - at - 12 < length)
      return std::nullopt;
    const std::size_t typeAt = at + 4;
    const std::size_t dataAt = at + 8;
    for (std::size_t i = typeAt; i < dataAt; ++i) {
      if (!IsLetter(bytes[i]))
        return std::nullopt;
    }
    // Only types that start with a capital letter are checked, so a damaged ancillary chunk still
    // passes.
    const bool critical = bytes[typeAt] >= 'A' && bytes[typeAt] <= 'Z';
    if (critical && ChunkCrc(bytes, typeAt, length) != BigEndian(bytes, dataAt + length))
      return std::nullopt;
    // IHDR must come first and may not appear again.
    if (first != HasType(bytes, typeAt, "IHDR"))
      return std::nullopt;
    if (first) {
      if (length != 13)
        return std::nullopt;
      size.width = BigEndian(bytes, dataAt);
      size.height = BigEndian(bytes, dataAt + 4);
      const std::uint8_t depth = bytes[dataAt + 8];
      const std::uint8_t colour = bytes[dataAt + 9];
      // Header bytes 10 to 12 are the compression method, the filter method and interlace: the
      // first two must be 0, and interlace must be 0 or 1.
      if (size.width == 0 || size.height == 0 || size.width > 0x7FFFFFFFu ||
          size.height > 0x7FFFFFFFu || !ValidFormat(depth, colour) || bytes[dataAt + 10] != 0 ||
          bytes[dataAt + 11] != 0 || bytes[dataAt + 12] > 1)
        return std::nullopt;
      needsPalette = colour == 3;
    } else if (HasType(bytes, typeAt, "PLTE")) {
      palette = true;
    } else if (HasType(bytes, typeAt, "IDAT")) {
      // With colour type 3, a PLTE must come before the first IDAT.
      if (needsPalette && !palette)
        return std::nullopt;
      data = true;
    } else if (HasType(bytes, typeAt, "IEND")) {
      if (length != 0 || !data)
        return std::nullopt;
      return size;
    }
    // Unknown chunks are skipped. The next chunk starts after the 12 framing bytes and the data:
    // after IHDR that is 8 + 12 + 13 = 33.
    at = dataAt + length + 4;
  }
}

}  // namespace qc
