/*
 * Checks that Sha1Hex gives the expected hex digest for each message, from the empty one through a
 * 56-byte one whose padding spills into a second block to a million bytes.
 */
#include <string>

#include <gtest/gtest.h>

#include "drawing/sha1.h"

namespace qc {
namespace {

TEST(Sha1, MatchesThePublishedDigests) {
  struct Row {
    std::string message;
    const char* digest;
  };
  const Row rows[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      // 56 bytes: the length no longer fits the first block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {std::string("\x01\x02\x03", 3), "7037807198c22a7d2b0807371d763779a84fdfcf"},
  };
  for (const Row& row : rows) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(row.message.data());
    // The size in the failure message tells which row failed without printing a million bytes.
    EXPECT_EQ(Sha1Hex({bytes, row.message.size()}), row.digest) << row.message.size() << " bytes";
  }
}

}  // namespace
}  // namespace qc
