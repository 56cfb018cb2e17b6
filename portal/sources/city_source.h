#pragma once
// A source of city records: the simulated table or real weather. It answers a GBK city name with
// the record of that place's page; the page itself is made elsewhere (record_pages.h).

#include <memory>
#include <string>

#include "portal/page/city_record.h"

namespace qc::portal {

class CitySource {
 public:
  virtual ~CitySource() = default;
  // Null for a name the source does not know, or for a place without usable data. The same
  // record object comes back while its data and the shown day and hour stay the same. Called
  // concurrently; may block for a few seconds.
  virtual std::shared_ptr<const CityRecord> Record(const std::string& gbkCity) = 0;
};

}  // namespace qc::portal
