#pragma once
// The store's key for a place of the table: a file-name-safe text of its pinyin and coordinates,
// lower-case ASCII letters, digits, '_', '.' and '-' only.

#include <string>
#include <string_view>

#include "portal/places/place_table.h"

namespace qc::portal {

std::string PlaceKey(std::string_view pinyin, double latitude, double longitude);
std::string PlaceKey(const places::Place& place);

}  // namespace qc::portal
