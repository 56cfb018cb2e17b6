/*
 * Makes a place's store key from its pinyin, reduced to lower-case ASCII letters and digits and
 * cut to 40 of them, followed by both coordinates to three decimals. For example, "Yueyang" at
 * 29.37, 113.13 becomes "yueyang_29.370_113.130".
 */
#include "portal/sources/place_key.h"

#include <cmath>
#include <cstdio>

namespace qc::portal {

std::string PlaceKey(std::string_view pinyin, double latitude, double longitude) {
  std::string key;
  for (char c : pinyin) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      key += c;
    else if (c >= 'A' && c <= 'Z')
      key += static_cast<char>(c - 'A' + 'a');
  }
  if (key.size() > 40)
    key.resize(40);
  char coordinates[64];
  // A NaN or infinite coordinate is written as 0.000.
  std::snprintf(coordinates, sizeof coordinates, "_%.3f_%.3f",
                std::isfinite(latitude) ? latitude : 0.0,
                std::isfinite(longitude) ? longitude : 0.0);
  return key + coordinates;
}

std::string PlaceKey(const places::Place& place) {
  return PlaceKey(place.pinyin, place.latitude, place.longitude);
}

}  // namespace qc::portal
