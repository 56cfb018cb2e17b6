// Fuzzes what the portal's real source does with an answer of the forecast service: reading it for
// one to six places, mapping each place to its page texts, and filling the page from them. A body
// may be anything; nothing may crash, hang or leave a text the page cannot carry.
#include <cstdint>
#include <string_view>

#include "portal/openmeteo/forecast_json.h"
#include "portal/page/city_page.h"
#include "portal/places/place_table.h"
#include "portal/sources/place_record.h"
#include "portal/sources/weather_at.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  // The first byte chooses how many places the body answers for.
  const std::size_t places = 1 + data[0] % 6;
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  auto answers = qc::portal::openmeteo::ParseForecastBody(body, places);
  if (!answers)
    return 0;
  const qc::portal::places::Place& place = qc::portal::places::Places().front();
  for (const qc::portal::store::ProviderAnswer& answer : *answers) {
    const qc::portal::mapping::CivilTime shown{.date = {2026, 12, 13}, .hour = 9, .minute = 0};
    auto weather = qc::portal::WeatherAt(answer.series, shown);
    if (!weather)
      continue;
    auto record = qc::portal::PlaceRecord(place, *weather, {}, shown.date, " 数据来源 Open-Meteo");
    if (record)
      qc::portal::BuildCityPage(*record);  // throws on a text outside GBK: a finding
  }
  return 0;
}
