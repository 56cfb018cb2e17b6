#include "portal/simulated/table_pages.h"

#include "portal/simulated/city_table.h"

namespace qc::portal {

CityPages TablePages() {
  return [](const std::string& gbkCity) -> std::shared_ptr<const std::string> {
    const std::string* page = TableCityPage(gbkCity);
    if (page == nullptr)
      return nullptr;
    // The table's pages live as long as the program: the pointer owns nothing.
    return std::shared_ptr<const std::string>(std::shared_ptr<const std::string>(), page);
  };
}

}  // namespace qc::portal
