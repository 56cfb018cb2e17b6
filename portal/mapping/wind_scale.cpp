#include "portal/mapping/wind_scale.h"

#include <cmath>

namespace qc::portal::mapping {
namespace {

// GB/T 28591 (风力等级), the 10-minute mean wind at 10 m: the lowest speed of each level in
// tenths of m/s. 0: 0.0–0.2, 1: 0.3–1.5, 2: 1.6–3.3, 3: 3.4–5.4, 4: 5.5–7.9, 5: 8.0–10.7,
// 6: 10.8–13.8, 7: 13.9–17.1, 8: 17.2–20.7, 9: 20.8–24.4, 10: 24.5–28.4, 11: 28.5–32.6,
// 12: 32.7 and above.
constexpr int kLevelFromTenths[] = {0, 3, 16, 34, 55, 80, 108, 139, 172, 208, 245, 285, 327};

struct DirectionSector {
  double fromDegrees;  // the sector runs from here up to the next row's start
  std::string_view name;
};
// The eight points of the national forecasts, 45° each, centred on the compass points, as the
// forecasts write them: 北风 337.5–22.5, 东北风 22.5–67.5, ... 西北风 292.5–337.5. A sector holds
// its lower bound, so a boundary belongs to the sector clockwise of it: 22.5° is 东北风, 202.5° is
// 西南风, 337.5° is 北风.
constexpr DirectionSector kSectors[] = {
    {0.0, "北风"},     {22.5, "东北风"}, {67.5, "东风"},    {112.5, "东南风"}, {157.5, "南风"},
    {202.5, "西南风"}, {247.5, "西风"},  {292.5, "西北风"}, {337.5, "北风"},
};

}  // namespace

int WindForceLevel(double metresPerSecond) {
  // The scale's speeds are given to 0.1 m/s, so a mean of 3.35 is read as 3.4 and no speed falls
  // into the gaps between levels (3.3 | 3.4).
  const double tenths = std::round(metresPerSecond * 10.0);
  int level = 0;
  for (int i = 0; i < static_cast<int>(std::size(kLevelFromTenths)); ++i) {
    if (tenths >= kLevelFromTenths[i])
      level = i;
  }
  return level;
}

std::string_view WindDirectionName(double degrees) {
  // Read to a tenth of a degree, far finer than the service's whole degrees, so that a mean worked
  // out through sines and cosines (202.49999999999997 for steady hours from 202.5) is named by
  // the edge it stands on.
  double wrapped = std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0.0;
  if (wrapped < 0.0)
    wrapped += 360.0;
  wrapped = std::round(wrapped * 10.0) / 10.0;
  if (wrapped >= 360.0)
    wrapped -= 360.0;
  std::string_view name = kSectors[0].name;
  for (const DirectionSector& sector : kSectors) {
    if (wrapped >= sector.fromDegrees)
      name = sector.name;
  }
  return name;
}

}  // namespace qc::portal::mapping
