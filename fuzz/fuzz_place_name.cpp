// Fuzzes the place look-up with typed names: any bytes must come back in bounded time with a
// place or nothing, and a place found must be found again under the name QueryName gives it
// and under the same text with blanks around it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "portal/places/place_lookup.h"
#include "portal/places/query_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace places = qc::portal::places;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const places::Place* place = places::FindPlace(text);
  if (place == nullptr)
    return 0;
  if (places::FindPlace(places::QueryName(*place)) != place)
    std::abort();
  if (text.size() + 2 <= places::kMaxQueryBytes &&
      places::FindPlace(" " + std::string(text) + " ") != place)
    std::abort();
  return 0;
}
