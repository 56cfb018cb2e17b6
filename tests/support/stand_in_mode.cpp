/*
 * Maps modes to their mode-file names and back by a linear search of one table. An unknown name
 * gives no mode.
 */
#include "support/stand_in_mode.h"

#include <array>
#include <utility>

namespace qc::test {
namespace {

// A new mode needs a row here and a larger size. Without the row, its name comes out as "normal"
// and it cannot be read from a file.
constexpr std::array<std::pair<StandInMode, std::string_view>, 10> kNames = {{
    {StandInMode::Normal, "normal"},
    {StandInMode::ServerError, "server-error"},
    {StandInMode::TooMany, "too-many"},
    {StandInMode::BadRequest, "bad-request"},
    {StandInMode::Garbage, "garbage"},
    {StandInMode::WrongShape, "wrong-shape"},
    {StandInMode::Nulls, "nulls"},
    {StandInMode::Huge, "huge"},
    {StandInMode::Cut, "cut"},
    {StandInMode::Stall, "stall"},
}};

}  // namespace

std::string StandInModeName(StandInMode mode) {
  for (const auto& [each, name] : kNames) {
    if (each == mode)
      return std::string(name);
  }
  return "normal";
}

std::optional<StandInMode> StandInModeNamed(std::string_view name) {
  for (const auto& [mode, each] : kNames) {
    if (each == name)
      return mode;
  }
  return std::nullopt;
}

}  // namespace qc::test
