#pragma once
// SHA-1 of a byte buffer, as lower-case hex: how a panel's record names the picture bytes it was
// given, the same on every platform. Not for anything that needs a secure hash.

#include <cstdint>
#include <span>
#include <string>

namespace qc {

std::string Sha1Hex(std::span<const std::uint8_t> bytes);

}  // namespace qc
