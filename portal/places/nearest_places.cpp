#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include "portal/places/place_lookup.h"

namespace qc::portal::places {
namespace {

// A city's row and its seat district share one point in the sources; anything this close is
// the same place under another name, not a neighbour.
constexpr double kSamePlaceKm = 1.0;
constexpr double kEarthRadiusKm = 6371.0;

bool IsCityClass(PlaceLevel level) {
  return level != PlaceLevel::CountySeat;
}

}  // namespace

double DistanceKm(const Place& a, const Place& b) {
  constexpr double kRadians = std::numbers::pi / 180.0;
  const double lat1 = a.latitude * kRadians;
  const double lat2 = b.latitude * kRadians;
  const double dLat = lat2 - lat1;
  const double dLon = (b.longitude - a.longitude) * kRadians;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthRadiusKm * std::asin(std::sqrt(std::min(1.0, h)));
}

std::vector<const Place*> NearestPlaces(const Place& place, std::size_t count) {
  std::vector<std::pair<double, const Place*>> neighbours;
  for (const Place& other : Places()) {
    if (&other == &place || IsCityClass(other.level) != IsCityClass(place.level))
      continue;
    const double distance = DistanceKm(place, other);
    if (distance >= kSamePlaceKm)
      neighbours.emplace_back(distance, &other);
  }
  count = std::min(count, neighbours.size());
  // Ties in distance fall back to table order, so the list is the same on every run.
  std::partial_sort(neighbours.begin(), neighbours.begin() + static_cast<std::ptrdiff_t>(count),
                    neighbours.end(), [](const auto& a, const auto& b) {
                      if (a.first != b.first)
                        return a.first < b.first;
                      return std::less<const Place*>{}(a.second, b.second);
                    });
  std::vector<const Place*> nearest;
  nearest.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    nearest.push_back(neighbours[i].second);
  return nearest;
}

}  // namespace qc::portal::places
