#include "portal/simulated/simulated_source.h"

#include "portal/page/gbk.h"
#include "portal/simulated/city_table.h"

namespace qc::portal {

std::shared_ptr<const CityRecord> SimulatedSource::Record(const std::string& gbkCity) {
  const std::optional<std::string> utf8 = FromGbk(gbkCity);
  const CityRecord* city = utf8 ? FindCity(*utf8) : nullptr;
  if (city == nullptr)
    return nullptr;
  // The table lives as long as the program: the pointer owns nothing.
  return std::shared_ptr<const CityRecord>(std::shared_ptr<const CityRecord>(), city);
}

}  // namespace qc::portal
