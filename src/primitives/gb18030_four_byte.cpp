/*
 * Converts between four-byte codes of the form lead, digit, lead, digit and the characters they
 * stand for, by way of a running number over all such codes. FourByteNumber and
 * FourByteCodeNumbered turn a code into that number and back. Numbers from kFirstBeyondPlane up
 * map straight onto U+10000 to U+10FFFF. Lower numbers, below kPlaneCodes, are looked up in the
 * sorted runs of FourByteRuns. The numbers in between have no character.
 */
#include "primitives/gb18030_four_byte.h"

#include <algorithm>

namespace qc {
namespace {

// Each byte pair of a code runs through 126 x 10 values.
constexpr std::uint32_t kPairs = 126 * 10;
// The number of the code for U+10FFFF, the last that FourByteCharacter accepts.
constexpr std::uint32_t kLastBeyondPlane = kFirstBeyondPlane + 0x10FFFF - 0x10000;

bool IsLeadByte(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}
bool IsDigitByte(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x39;
}

}  // namespace

std::optional<std::uint32_t> FourByteNumber(std::string_view code) {
  if (code.size() != 4)
    return std::nullopt;
  const auto b = [&code](size_t i) { return static_cast<unsigned char>(code[i]); };
  if (!IsLeadByte(b(0)) || !IsDigitByte(b(1)) || !IsLeadByte(b(2)) || !IsDigitByte(b(3)))
    return std::nullopt;
  // Mixed radix 126, 10, 126, 10: the bytes 81 31 81 30 give (0 * 10 + 1) * 1260 + 0 = 1260.
  return ((b(0) - 0x81u) * 10 + (b(1) - 0x30u)) * kPairs + (b(2) - 0x81u) * 10 + (b(3) - 0x30u);
}

std::string FourByteCodeNumbered(std::uint32_t number) {
  std::string code(4, '\0');
  // The digits are peeled off lowest first: 1260 gives 30, then 126 % 126 = 0 gives 81, then 1
  // gives 31 and 81, so the bytes are 81 31 81 30 again.
  code[3] = static_cast<char>(0x30 + number % 10);
  number /= 10;
  code[2] = static_cast<char>(0x81 + number % 126);
  number /= 126;
  code[1] = static_cast<char>(0x30 + number % 10);
  code[0] = static_cast<char>(0x81 + number / 10);
  return code;
}

std::optional<char32_t> FourByteCharacter(std::string_view code) {
  const std::optional<std::uint32_t> number = FourByteNumber(code);
  if (!number || (*number >= kPlaneCodes && *number < kFirstBeyondPlane) ||
      *number > kLastBeyondPlane)
    return std::nullopt;
  if (*number >= kFirstBeyondPlane)
    return static_cast<char32_t>(0x10000 + *number - kFirstBeyondPlane);
  const std::span<const FourByteRun> runs = FourByteRuns();
  // The last run that starts at or before the number; the runs leave no number out.
  const auto after = std::upper_bound(
      runs.begin(), runs.end(), *number,
      [](std::uint32_t wanted, const FourByteRun& run) { return wanted < run.number; });
  const FourByteRun& run = *(after - 1);
  // A run maps consecutive numbers onto consecutive characters, so the offset into it carries
  // over.
  return static_cast<char32_t>(run.first + (*number - run.number));
}

std::optional<std::string> FourByteCode(char32_t character) {
  if (character >= 0x10000 && character <= 0x10FFFF)
    return FourByteCodeNumbered(kFirstBeyondPlane + (character - 0x10000));
  if (character >= 0x10000)
    return std::nullopt;
  const std::span<const FourByteRun> runs = FourByteRuns();
  const auto after =
      std::upper_bound(runs.begin(), runs.end(), character,
                       [](char32_t wanted, const FourByteRun& run) { return wanted < run.first; });
  // A character below the first run's start has no four-byte code.
  if (after == runs.begin())
    return std::nullopt;
  const FourByteRun& run = *(after - 1);
  // Between two runs lie the characters with a shorter code, and the surrogates.
  if (character >= char32_t{run.first} + run.length)
    return std::nullopt;
  return FourByteCodeNumbered(run.number + (character - run.first));
}

}  // namespace qc
