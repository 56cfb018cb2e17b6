#pragma once
// Finds places of the table by what people type (full, short or qualified name, pinyin), names
// them back, and lists their neighbours. Pure functions over the built-in table: no I/O, and
// nothing here knows about the forecast service or the page.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "portal/places/place_table.h"

namespace qc::portal::places {

// The place a UTF-8 name means: its full name (岳阳市), short name (岳阳) or pinyin (beijing,
// "Xi'an", "ping jiang": any ASCII case, blanks, apostrophes and hyphens between syllables),
// in simplified or traditional characters (廣州), after up to two qualifiers naming a province
// or a city it lies in (湖南平江, 北京通州, 长春朝阳区, 湖南省岳阳市平江县, "湖南 平江"). Blanks
// around it (ASCII or full-width) are ignored. A shared name means the higher level; among
// county-level places, one of a municipality or a provincial capital before one elsewhere
// (通州 is Beijing's); then the larger population, of the place, else of its city; then the
// first in the table. nullptr for anything else, including empty, oversized or invalid input.
const Place* FindPlace(std::string_view utf8Name);

// A UTF-8 name that FindPlace maps back to this very place: the short name if it does, else
// the full name, else a qualified form.
std::string QueryName(const Place& place);

// The `count` places of the same class (cities: Capital, ProvinceSeat, PrefectureSeat;
// counties: CountySeat) nearest to `place` by great-circle distance, nearest first. The place
// itself and any place at nearly its coordinates (a city's seat district) are left out.
std::vector<const Place*> NearestPlaces(const Place& place, std::size_t count);
// The great-circle distance between two places, in kilometres.
double DistanceKm(const Place& a, const Place& b);

}  // namespace qc::portal::places
