#pragma once
// The pictures the portal serves for an icon name. City pages come from the server's CityPages;
// the faults and the bodies a test sets are the fault server's business.

#include <cstdint>
#include <span>
#include <string>

namespace qc::portal {

// The picture for an icon name (without ".png"); empty for the 404 page.
std::span<const std::uint8_t> ServedIcon(const std::string& name);

}  // namespace qc::portal
