/*
 * Computes a SHA-1 digest in one pass. Sha1Hex feeds every byte to a Sha1 through Add, then Finish
 * pads the last block and returns 20 bytes, spelled as 40 lower-case hex characters. Add buffers
 * bytes into a 64-byte block, and Compress folds each full block into the five-word state and
 * resets the fill count.
 */
#include "drawing/sha1.h"

#include <array>
#include <bit>
#include <cstddef>

namespace qc {
namespace {

class Sha1 {
 public:
  void Add(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) {
      block_[filled_++] = byte;
      if (filled_ == block_.size())
        Compress();
    }
    length_ += bytes.size();
  }
  std::array<std::uint8_t, 20> Finish() {
    const std::uint64_t bits = length_ * 8;
    block_[filled_++] = 0x80;
    // After the 0x80 marker, a block past 56 bytes has no room for the 8-byte length. For example,
    // 60 buffered bytes become 61, so zeros fill to 64, that block is compressed, and padding
    // continues in a fresh block.
    if (filled_ > 56) {
      while (filled_ < 64)
        block_[filled_++] = 0;
      Compress();
    }
    while (filled_ < 56)
      block_[filled_++] = 0;
    // The message length in bits, most significant byte first, fills bytes 56 to 63.
    for (int i = 7; i >= 0; --i)
      block_[filled_++] = static_cast<std::uint8_t>(bits >> (8 * i));
    Compress();
    std::array<std::uint8_t, 20> digest;
    for (std::size_t i = 0; i < 20; ++i)
      digest[i] = static_cast<std::uint8_t>(h_[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
  }

 private:
  void Compress() {
    std::array<std::uint32_t, 80> w;
    for (std::size_t i = 0; i < 16; ++i)
      w[i] = (std::uint32_t{block_[4 * i]} << 24) | (std::uint32_t{block_[4 * i + 1]} << 16) |
             (std::uint32_t{block_[4 * i + 2]} << 8) | block_[4 * i + 3];
    for (std::size_t i = 16; i < 80; ++i)
      w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
    for (std::size_t i = 0; i < 80; ++i) {
      std::uint32_t f, k;
      if (i < 20) {
        f = (b & c) | (~b & d);
        k = 0x5A827999;
      } else if (i < 40) {
        f = b ^ c ^ d;
        k = 0x6ED9EBA1;
      } else if (i < 60) {
        f = (b & c) | (b & d) | (c & d);
        k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d;
        k = 0xCA62C1D6;
      }
      const std::uint32_t t = std::rotl(a, 5) + f + e + k + w[i];
      e = d;
      d = c;
      c = std::rotl(b, 30);
      b = a;
      a = t;
    }
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
    filled_ = 0;
  }

  std::array<std::uint32_t, 5> h_ = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::array<std::uint8_t, 64> block_{};
  std::size_t filled_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace

std::string Sha1Hex(std::span<const std::uint8_t> bytes) {
  Sha1 sha;
  sha.Add(bytes);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t byte : sha.Finish()) {
    hex.push_back(kHex[byte >> 4]);
    hex.push_back(kHex[byte & 15]);
  }
  return hex;
}

}  // namespace qc
