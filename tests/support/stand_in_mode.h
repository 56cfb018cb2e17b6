#pragma once
// How the tests' stand-in for the forecast service answers, and the names of its modes as a
// stand-in running as a program of its own reads them from its mode file. Names only: no server.

#include <optional>
#include <string>
#include <string_view>

namespace qc::test {

enum class StandInMode {
  Normal,
  ServerError,  // HTTP 500 with an empty body
  TooMany,      // HTTP 429 with Retry-After: 120
  BadRequest,   // HTTP 400 with the service's error object
  Garbage,      // HTTP 200 with a body that is not JSON
  WrongShape,   // HTTP 200 with JSON that is not a forecast
  Nulls,        // HTTP 200, the right shape, every value null
  Huge,         // HTTP 200 with a body of 8 MiB
  Cut,          // a Content-Length the body never reaches, then the connection closes
  Stall,        // nothing at all until the stand-in stops or leaves this mode (or 60 s)
};

// "normal", "server-error", "too-many", "bad-request", "garbage", "wrong-shape", "nulls",
// "huge", "cut", "stall".
std::string StandInModeName(StandInMode mode);
std::optional<StandInMode> StandInModeNamed(std::string_view name);

}  // namespace qc::test
