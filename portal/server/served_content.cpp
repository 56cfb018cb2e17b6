#include "portal/server/served_content.h"

#include "portal/page/condition_icons.h"

namespace qc::portal {

std::span<const std::uint8_t> ServedIcon(const std::string& name) {
  // The portal has no zhenxue picture, whatever the artwork folder holds.
  if (name == "zhenxue" || name == "zhenxue_1")
    return {};
  return ConditionIcon(name + ".png");
}

}  // namespace qc::portal
