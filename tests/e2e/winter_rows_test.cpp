// A winter page in the window: the nearby rows draw snow, fog and haze with the strip's pictures
// of that weather.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/drawn_pictures.h"
#include "e2e/probe_runner.h"

namespace qc::test {
namespace {

using ::testing::ElementsAre;

TEST(WinterRows, SnowFogAndHazeRowsShowTheirPictures) {
  ProbeRunner probe;
  const ProbeResult result = probe.Run({"type=张家口", "key=enter", "strip"});
  ASSERT_EQ(result.exitCode, 0);

  const std::vector<int> drawn = DrawnStripPictures(probe, result, "画板_关注");
  EXPECT_THAT(Strings(result.final, "nearby_conditions"),
              ElementsAre("大雪转暴雪", "中雪转雾", "阵雪转小雪", "多云转霾", "晴", ""));
  // Day picture of the first word, night picture of the second: three and many flakes, two
  // flakes and one band of fog, one flake twice, cloud and haze, and the clear sky of 北京.
  EXPECT_THAT(drawn, ElementsAre(49, 52, 47, 31, 45, 46, 2, 37, 0, 1));
}

}  // namespace
}  // namespace qc::test
