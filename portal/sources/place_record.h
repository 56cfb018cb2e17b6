#pragma once
// Fills the page's CityRecord from a place of the table and what the mapping made of its forecast,
// and a nearby row from a neighbour's. It fetches and maps nothing.

#include <optional>
#include <span>
#include <string_view>

#include "portal/mapping/civil_time.h"
#include "portal/mapping/place_weather.h"
#include "portal/page/city_record.h"
#include "portal/places/place_table.h"

namespace qc::portal {

// nullopt when the weather lacks what every page must show (today's conditions, a coming day).
// `shownDay` is the day the page shows, in the line under the title; `credit` follows the time of
// the data in the region line.
std::optional<CityRecord> PlaceRecord(const places::Place& place,
                                      const mapping::PlaceWeather& weather,
                                      std::span<const NearbyRow> nearby,
                                      const mapping::CivilDate& shownDay, std::string_view credit);

// nullopt when the neighbour's today is incomplete; such a row is left out.
std::optional<NearbyRow> NeighbourRow(const places::Place& place,
                                      const mapping::PlaceWeather& weather);

}  // namespace qc::portal
