/*
 * Builds and parses the hidden names of temporary files: TemporaryName joins a dot, at most 200
 * bytes of the target name, the process id and a counter, and WriterOfTemporary reads that process
 * id back.
 */
#include "primitives/temporary_name.h"

namespace qc {
namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string TemporaryName(std::string_view targetName, std::uint32_t processId, unsigned counter) {
  std::string name = ".";
  name += targetName.substr(0, 200);
  name += ".tmp-" + std::to_string(processId) + "-" + std::to_string(counter);
  return name;
}

std::optional<std::uint32_t> WriterOfTemporary(std::string_view name) {
  // The last ".tmp-" counts, so ".a.tmp-1.tmp-42-3" yields 42.
  const std::size_t mark = name.rfind(".tmp-");
  if (name.empty() || name[0] != '.' || mark == std::string_view::npos)
    return std::nullopt;
  const std::string_view rest = name.substr(mark + 5);
  const std::size_t dash = rest.find('-');
  // At most ten digits keep the sum below 64 bits.
  if (dash == std::string_view::npos || dash > 10 || !AllDigits(rest.substr(0, dash)) ||
      !AllDigits(rest.substr(dash + 1)))
    return std::nullopt;
  std::uint64_t id = 0;
  for (char digit : rest.substr(0, dash))
    id = id * 10 + static_cast<std::uint64_t>(digit - '0');
  // Zero is refused.
  if (id == 0 || id > UINT32_MAX)
    return std::nullopt;
  return static_cast<std::uint32_t>(id);
}

}  // namespace qc
