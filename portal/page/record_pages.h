#pragma once
// Turns a source's records into the pages the server sends: each record is rendered once, and its
// page served again while the source hands out the same record. It keeps the pages of the most
// recently served records only.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "portal/server/city_pages.h"
#include "portal/sources/city_source.h"
#include "portal/store/lru_map.h"

namespace qc::portal {

class RecordPages {
 public:
  // The source must outlive this.
  explicit RecordPages(CitySource& source, std::size_t pagesKept = 300);

  // The page for a GBK city name; null for a name the source does not know, or a record the
  // template cannot carry. Thread-safe.
  std::shared_ptr<const std::string> Page(const std::string& gbkCity);
  // Page() as the server takes it; this object must outlive the server.
  CityPages AsCityPages();

 private:
  struct Rendered {
    std::shared_ptr<const CityRecord> record;  // keeps the key's address from being reused
    std::shared_ptr<const std::string> page;
  };

  CitySource& source_;
  std::mutex mutex_;
  store::LruMap<const CityRecord*, Rendered> pages_;
};

}  // namespace qc::portal
