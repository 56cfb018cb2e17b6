// A winter page in the window: the nearby rows draw snow, fog and haze with the strip's pictures
// of that weather, read back by matching each drawn picture against the strip the probe wrote.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <cstdio>
#include <map>

#include "e2e/probe_runner.h"

namespace qc::test {
namespace {

using ::testing::ElementsAre;

TEST(WinterRows, SnowFogAndHazeRowsShowTheirPictures) {
  ProbeRunner probe;
  const ProbeResult result = probe.Run({"type=张家口", "key=enter", "strip"});
  ASSERT_EQ(result.exitCode, 0);

  std::map<std::string, int> stripIndexOf;
  for (int i = 0; i < 54; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "strip-%02d.bmp", i);
    QFile file(QString::fromStdString((probe.OutDir() / name).string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    stripIndexOf.emplace(
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex().toStdString(),
        i);
  }
  const QJsonArray queries = result.final["queries"].toArray();
  const int start = queries.last().toObject()["start"].toObject()["画板_关注"].toInt();
  const QJsonArray ops = PanelOps(result.final, "画板_关注");
  std::vector<int> drawn;
  for (int i = start; i < ops.size(); ++i) {
    const QJsonObject op = ops[i].toObject();
    if (op["op"].toString() != "DrawPicture")
      continue;
    auto found = stripIndexOf.find(op["sha1"].toString().toStdString());
    drawn.push_back(found == stripIndexOf.end() ? -1 : found->second);
  }
  EXPECT_THAT(Strings(result.final, "nearby_conditions"),
              ElementsAre("大雪转暴雪", "中雪转雾", "阵雪转小雪", "多云转霾", "晴", ""));
  // Day picture of the first word, night picture of the second: three and many flakes, two
  // flakes and one band of fog, one flake twice, cloud and haze, and the clear sky of 北京.
  EXPECT_THAT(drawn, ElementsAre(49, 52, 47, 31, 45, 46, 2, 37, 0, 1));
}

}  // namespace
}  // namespace qc::test
