#pragma once
// GB 18030's four-byte codes: the codes of every Unicode character that GBK's one- and two-byte
// codes leave out (Polish and Korean letters, emoji, rare CJK). Converts between one such code
// and its character, and does nothing for the shorter codes, which stay code page 936's.
// Windows has the same table as code page 54936, but Wine lacks it, so the program keeps its
// own.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qc {

// The four-byte codes (bytes 81..FE, 30..39, 81..FE, 30..39) are numbered in order from 0
// (81 30 81 30) to 1587599 (FE 39 FE 39). None for four bytes that are no such code.
std::optional<std::uint32_t> FourByteNumber(std::string_view code);
std::string FourByteCodeNumbered(std::uint32_t number);

// The character of a four-byte code; none when the four bytes are no such code or the code
// names no character.
std::optional<char32_t> FourByteCharacter(std::string_view code);
// The four-byte code of a character; none for a surrogate, for a character above U+10FFFF and
// for one that GB 18030 gives a shorter code.
std::optional<std::string> FourByteCode(char32_t character);

// The numbers GB 18030 assigns: the characters of the Basic Multilingual Plane that have no
// shorter code up to kPlaneCodes, U+10000 and up from kFirstBeyondPlane. Those between are
// unassigned.
inline constexpr std::uint32_t kPlaneCodes = 39420;
inline constexpr std::uint32_t kFirstBeyondPlane = 189000;

// Characters of the Basic Multilingual Plane in a row whose codes are numbered in a row. Kept in
// order of both characters and numbers, in gb18030_runs.cpp.
struct FourByteRun {
  std::uint16_t first;
  std::uint16_t number;
  std::uint16_t length;
};
std::span<const FourByteRun> FourByteRuns();

}  // namespace qc
