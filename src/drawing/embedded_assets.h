#pragma once
// The artwork compiled into the program (assets/), looked up by file name.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qc {

// Empty for a name that is not embedded.
std::span<const std::uint8_t> EmbeddedAsset(std::string_view name);

// The name of an asset's version at twice the pixels, a PNG: "panel_info.gif" is drawn at 2x
// from "panel_info@2x.png" where the artwork has one.
inline std::string At2xAssetName(std::string_view name) {
  return std::string(name.substr(0, name.rfind('.'))) + "@2x.png";
}

}  // namespace qc
