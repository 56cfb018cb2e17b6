#pragma once
// What the portal serves on its product path for a city or an icon name: the source's page (the
// simulated table's when there is no source) and the condition pictures. The faults and the
// bodies a test sets are the servers' own business; this sends nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace qc::portal {

// Answers a city request with the GBK page for a GBK city name, or nullopt for a name it does not
// know (the 404 page). Called on the connection's thread, so it may block; concurrently.
using CityPageSource = std::function<std::optional<std::string>(const std::string& gbkCity)>;

// The page for a GBK city name from the source, or from the simulated table when `pages` is
// empty; nullopt for the 404 page, also when the source throws.
std::optional<std::string> ServedCityPage(const CityPageSource& pages, const std::string& gbkCity);
// The picture for an icon name (without ".png"); empty for the 404 page.
std::span<const std::uint8_t> ServedIcon(const std::string& name);

}  // namespace qc::portal
