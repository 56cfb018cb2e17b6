// The national wind scales at their boundaries: force levels of GB/T 28591 and the eight points.
#include <string>

#include <gtest/gtest.h>

#include "portal/mapping/wind_scale.h"

namespace qc::portal::mapping::test {
namespace {

TEST(WindScale, ForceLevelsChangeAtTheStandardsTenths) {
  const struct {
    double metresPerSecond;
    int level;
  } rows[] = {
      {0.0, 0},
      {0.2, 0},
      {0.3, 1},
      {1.5, 1},
      {1.6, 2},
      {3.3, 2},
      {3.4, 3},
      {5.4, 3},
      {5.5, 4},
      {7.9, 4},
      {8.0, 5},
      {10.7, 5},
      {10.8, 6},
      {13.8, 6},
      {13.9, 7},
      {17.1, 7},
      {17.2, 8},
      {20.7, 8},
      {20.8, 9},
      {24.4, 9},
      {24.5, 10},
      {28.4, 10},
      {28.5, 11},
      {32.6, 11},
      {32.7, 12},
      {60.0, 12},
      // A mean between the standard's tenths is read to the nearest tenth.
      {3.34, 2},
      {3.36, 3},
      {-1.0, 0},
  };
  for (const auto& row : rows)
    EXPECT_EQ(WindForceLevel(row.metresPerSecond), row.level) << row.metresPerSecond << " m/s";
}

TEST(WindScale, DirectionsChangeAtThe22Point5DegreeBoundaries) {
  const struct {
    double degrees;
    const char* name;
  } rows[] = {
      {0.0, "北风"},
      {22.4, "北风"},
      {22.5, "东北风"},
      {67.4, "东北风"},
      {67.5, "东风"},
      {112.4, "东风"},
      {112.5, "东南风"},
      {157.4, "东南风"},
      {157.5, "南风"},
      {202.4, "南风"},
      {202.5, "西南风"},
      {247.4, "西南风"},
      {247.5, "西风"},
      {292.4, "西风"},
      {292.5, "西北风"},
      {337.4, "西北风"},
      {337.5, "北风"},
      {359.9, "北风"},
      {360.0, "北风"},
      {405.0, "东北风"},
      {-22.5, "北风"},
      {-22.6, "西北风"},
      {-90.0, "西风"},
      // Read to a tenth: a mean a rounding error short of an edge stands on it.
      {202.49999999999997, "西南风"},
      {22.499999999, "东北风"},
      {337.44, "西北风"},
      {359.96, "北风"},
      {-157.50000000000003, "西南风"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(WindDirectionName(row.degrees), row.name) << row.degrees << "°";
}

}  // namespace
}  // namespace qc::portal::mapping::test
