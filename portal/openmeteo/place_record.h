#pragma once
// Fills the page's CityRecord from a place of the table and what the mapping made of its forecast,
// and a nearby row from a neighbour's. It adds the data's credit; it fetches and maps nothing.

#include <optional>
#include <span>
#include <string_view>

#include "portal/mapping/place_weather.h"
#include "portal/page/city_record.h"
#include "portal/places/place_table.h"

namespace qc::portal::openmeteo {

// The credit the data's licence asks for, shown after the time in the region line.
inline constexpr std::string_view kCredit = " 数据来源 Open-Meteo";

// nullopt when the weather lacks what every page must show (today's conditions, a coming day).
std::optional<CityRecord> PlaceRecord(const places::Place& place,
                                      const mapping::PlaceWeather& weather,
                                      std::span<const NearbyRow> nearby,
                                      std::string_view todayDate);

// nullopt when the neighbour's today is incomplete; such a row is left out.
std::optional<NearbyRow> NeighbourRow(const places::Place& place,
                                      const mapping::PlaceWeather& weather);

}  // namespace qc::portal::openmeteo
