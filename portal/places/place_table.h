#pragma once
// The offline table of Chinese places the portal asks the forecast service about: every
// capital, prefecture seat and county seat with its official name, coordinates and size. It
// holds data only; finding a place by name is place_lookup's work.

#include <cstdint>
#include <span>
#include <string_view>

namespace qc::portal::places {

// Higher levels first: a name shared by several places means the highest level.
enum class PlaceLevel : std::uint8_t { Capital, ProvinceSeat, PrefectureSeat, CountySeat };

struct Place {
  std::string_view name;  // official full name, UTF-8: "岳阳市", "平江县", "朝阳区", "北京市"
  std::string_view shortName;   // without its suffix: "岳阳", "平江", "朝阳", "北京"
  std::string_view province;    // short form: "湖南", "北京", "内蒙古", "广西"
  std::string_view prefecture;  // parent prefecture's short name ("岳阳" for 平江县); empty for
                                // prefecture seats and above
  std::string_view pinyin;  // of shortName: "yueyang"
  PlaceLevel level;
  double latitude;
  double longitude;
  std::uint32_t population;  // 0 when unknown
};

// The generated table (place_table.cpp, written by tools/places), higher levels first.
std::span<const Place> Places();

}  // namespace qc::portal::places
