#include <string_view>

#include "portal/store/durable_file.h"

namespace qc::portal::store {
namespace {

bool AllDigits(std::string_view text) {
  if (text.empty())
    return false;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
  }
  return true;
}

}  // namespace

// "NAME.tmp-PID-N", as both platforms' WriteFileDurably name their temporary files, and
// "NAME.old-PID-N", an old file Windows moved aside while a reader held it.
bool IsWriteLeftover(std::string_view fileName) {
  std::size_t marker = fileName.rfind(".tmp-");
  if (marker == std::string_view::npos)
    marker = fileName.rfind(".old-");
  if (marker == std::string_view::npos || marker == 0)
    return false;
  const std::string_view numbers = fileName.substr(marker + 5);
  const std::size_t dash = numbers.find('-');
  return dash != std::string_view::npos && AllDigits(numbers.substr(0, dash)) &&
         AllDigits(numbers.substr(dash + 1));
}

}  // namespace qc::portal::store
