#pragma once
// The invented table as a source: the record of a city of the table, by its GBK name.

#include "portal/sources/city_source.h"

namespace qc::portal {

class SimulatedSource final : public CitySource {
 public:
  // The table's own record, the same object every time; null for other names.
  std::shared_ptr<const CityRecord> Record(const std::string& gbkCity) override;
};

}  // namespace qc::portal
