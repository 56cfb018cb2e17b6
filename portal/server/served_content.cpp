#include "portal/server/served_content.h"

#include <exception>

#include "portal/page/condition_icons.h"
#include "portal/simulated/city_table.h"

namespace qc::portal {

std::optional<std::string> ServedCityPage(const CityPageSource& pages, const std::string& gbkCity) {
  if (!pages) {
    if (const std::string* page = TableCityPage(gbkCity))
      return *page;
    return std::nullopt;
  }
  try {
    return pages(gbkCity);
  } catch (const std::exception&) {
    // A source that breaks on one request answers it as an unknown city; the server goes on.
    return std::nullopt;
  }
}

std::span<const std::uint8_t> ServedIcon(const std::string& name) {
  // The portal has no zhenxue picture, whatever the artwork folder holds.
  if (name == "zhenxue" || name == "zhenxue_1")
    return {};
  return ConditionIcon(name + ".png");
}

}  // namespace qc::portal
