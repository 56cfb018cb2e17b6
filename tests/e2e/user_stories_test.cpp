// The program as a user meets it: the real start-up in a probe process against the simulator,
// one test per user story.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <filesystem>

#include "e2e/enlargement_fit.h"
#include "e2e/probe_runner.h"
#include "support/gbk_literal.h"

namespace qc::test {
namespace {

using ::testing::ElementsAre;

class UserStories : public ::testing::Test {
 protected:
  ProbeRunner probe;
};

TEST_F(UserStories, FirstStartInAnEmptyFolder) {
  const ProbeResult result = probe.Run({});
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(probe.FileBytes("Configuration.ini"), Gbk("[关注数]\r\nA=1\r\n[最近关注]\r\n1=岳阳"));
  EXPECT_TRUE(std::filesystem::is_directory(probe.RunDir() / "TP"));
  EXPECT_THAT(QueryCities(result.final), ElementsAre("岳阳"));
  EXPECT_EQ(result.final["title_label"].toString().toStdString(), "岳阳(湖南)");
  EXPECT_EQ(result.final["region_label"].toString().toStdString().rfind("湖南", 0), 0u);
  // Heading, recent row, the today headings and every section's texts.
  const auto followed = PanelTexts(result.final, "画板_关注");
  ASSERT_GE(followed.size(), 3u);
  EXPECT_EQ(followed[0], "岳阳");
  EXPECT_EQ(followed[1], "最近关注");
  const auto main = PanelTexts(result.final, "画板_主");
  ASSERT_GE(main.size(), 2u);
  EXPECT_EQ(main[0], "今天白天");
  EXPECT_EQ(main[1], "今天夜间");
  EXPECT_GE(main.size(), 10u);
  EXPECT_GE(PanelTexts(result.final, "画板_信息").size(), 6u);
  EXPECT_GE(PanelTexts(result.final, "画板_未来").size(), 20u);
  // The icons of the screen were fetched once each and stored.
  EXPECT_FALSE(probe.Portal().IconRequests().empty());
  for (const std::string& name : probe.Portal().IconRequests()) {
    EXPECT_TRUE(std::filesystem::exists(probe.RunDir() / "TP" / (name + ".PNG"))) << name;
  }
  EXPECT_EQ(result.exit["globals_released"].toInt(), 1);
}

TEST_F(UserStories, TypingACityAndEnter) {
  const ProbeResult result = probe.Run({"type=北京", "key=enter"});
  EXPECT_THAT(QueryCities(result.final), ElementsAre("岳阳", "北京"));
  EXPECT_EQ(result.final["search_text"].toString(), "");
  EXPECT_EQ(result.final["title_label"].toString().toStdString().rfind("北京", 0), 0u);
  EXPECT_EQ(probe.FileBytes("Configuration.ini"),
            Gbk("[关注数]\r\nA=2\r\n[最近关注]\r\n1=岳阳\r\n2=北京\r\n"));
}

// What the window tells a screen reader after a second query: every panel's description is the
// texts it shows, the second city's and none of the first's, and the left panel lists its rows.
TEST_F(UserStories, AScreenReaderHearsTheLastQuery) {
  const ProbeResult result = probe.Run({"type=北京", "key=enter"});
  ASSERT_EQ(result.exitCode, 0);
  const QJsonObject accessible = result.final["accessible"].toObject();
  auto description = [&](const char* panel) {
    std::vector<std::string> lines;
    for (const QString& line :
         accessible[QString::fromUtf8(panel)].toObject()["description"].toString().split('\n'))
      lines.push_back(line.toStdString());
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  const QJsonArray queries = result.final["queries"].toArray();
  auto lastQueryTexts = [&](const char* panel) {
    const int start =
        queries.last().toObject()["start"].toObject()[QString::fromUtf8(panel)].toInt();
    std::vector<std::string> texts = PanelTexts(result.final, panel, start);
    std::sort(texts.begin(), texts.end());
    return texts;
  };
  // The forecast strip is cleared whole by every query.
  EXPECT_EQ(description("画板_未来"), lastQueryTexts("画板_未来"));
  EXPECT_EQ(accessible["画板_未来"].toObject()["name"].toString(), QStringLiteral("未来4天"));
  // The today panel keeps its headings above the cleared rows.
  std::vector<std::string> today = lastQueryTexts("画板_主");
  today.insert(today.end(), {"今天夜间", "今天白天"});
  std::sort(today.begin(), today.end());
  EXPECT_EQ(description("画板_主"), today);

  std::vector<std::string> items;
  for (const auto& item : accessible["画板_关注"].toObject()["items"].toArray())
    items.push_back(item.toString().toStdString());
  const std::vector<std::string> citySlots = Strings(result.final, "city_slots");
  const auto nearby = std::count_if(citySlots.begin() + 6, citySlots.begin() + 11,
                                    [](const std::string& s) { return !s.empty(); });
  ASSERT_EQ(items.size(), 2u + std::size_t(nearby));
  EXPECT_EQ(items[0], "岳阳");
  EXPECT_EQ(items[1], "北京");
}

// On a screen of two device pixels per pixel the window is drawn at that resolution. The 1x
// picture enlarged without filtering comes in uniform 2 x 2 blocks, and no filter over its pixels
// gives the crisp edges inside those blocks that texts, rules and the 2x artwork drawn at 2x have.
// Averaged back to 1x it is the same window.
TEST_F(UserStories, AtTwiceThePixelsTheWindowHoldsDetailThe1xPictureCannot) {
  const ProbeResult at1x = probe.Run({});
  const ProbeResult at2x = probe.Run({"--scale", "2"});
  ASSERT_EQ(at1x.exitCode, 0);
  ASSERT_EQ(at2x.exitCode, 0);
  ASSERT_EQ(at1x.picture.size(), QSize(698, 489));
  ASSERT_EQ(at2x.picture.size(), QSize(1396, 978));
  // The same operations and texts, only more pixels.
  EXPECT_EQ(at1x.final["panels"], at2x.final["panels"]);
  EXPECT_EQ(at1x.final["accessible"], at2x.final["accessible"]);

  const QImage one = at1x.picture.convertToFormat(QImage::Format_RGB32);
  const QImage two = at2x.picture.convertToFormat(QImage::Format_RGB32);
  auto grey = [](const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return (qRed(p) + qGreen(p) + qBlue(p)) / 3;
  };
  // The four panels. Drawn at 1x and enlarged (by Qt's smooth scaling or the halftone stretch of
  // GDI) they leave at most 3 grey levels unexplained; drawn at 2x, 7 and more.
  const QRect panels[] = {
      {0, 88, 216, 400}, {528, 83, 168, 208}, {218, 328, 480, 160}, {218, 88, 300, 208}};
  for (const QRect& area : panels) {
    SCOPED_TRACE(area.x());
    EXPECT_GT(UnpredictableDetail(one, two, area), 5.0);
    long difference = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        const int average = (grey(two, 2 * x, 2 * y) + grey(two, 2 * x + 1, 2 * y) +
                             grey(two, 2 * x, 2 * y + 1) + grey(two, 2 * x + 1, 2 * y + 1)) /
                            4;
        difference += std::abs(average - grey(one, x, y));
      }
    }
    EXPECT_LT(double(difference) / (area.width() * area.height()), 12.0);
  }
}

TEST_F(UserStories, TheSearchButtonAndOtherKeys) {
  const ProbeResult result = probe.Run({"type=上海", "key=a", "click-search"});
  EXPECT_THAT(QueryCities(result.final), ElementsAre("岳阳", "上海a"));
  const ProbeResult empty = probe.Run({"key=enter", "key=enter"});
  // Enter in an empty box still queries, with the empty text.
  EXPECT_THAT(QueryCities(empty.final), ElementsAre("岳阳", "", ""));
}

TEST_F(UserStories, PressingARecentRowAndANearbyRow) {
  const ProbeResult result = probe.Run({"type=北京", "key=enter", "press=50,30", "press=50,220"});
  const auto citySlots = Strings(result.final, "city_slots");
  const auto cities = QueryCities(result.final);
  ASSERT_EQ(cities.size(), 4u);
  EXPECT_EQ(cities[2], "岳阳");
  // The nearby row pressed is the first of 岳阳's page.
  EXPECT_EQ(cities[3], "长沙");
  EXPECT_EQ(result.final["search_text"].toString(), "");
  EXPECT_THAT(std::vector<std::string>(citySlots.begin(), citySlots.begin() + 3),
              ElementsAre("岳阳", "北京", "长沙"));
}

TEST_F(UserStories, PressingAnEmptyRowOrARuleQueriesNothing) {
  const ProbeResult result = probe.Run({"press=50,120", "press=50,48", "press=0,30"});
  EXPECT_THAT(QueryCities(result.final), ElementsAre("岳阳"));
  EXPECT_EQ(result.final["search_text"].toString(), "");
}

TEST_F(UserStories, HoveringInAndOutOfTheBands) {
  const ProbeResult inside =
      probe.Run({"move=160,220", "snap=in", "move=160,237", "snap=between", "move=100,100"});
  const auto conditions = Strings(inside.final, "nearby_conditions");
  ASSERT_EQ(conditions.size(), 6u);
  ASSERT_FALSE(conditions[0].empty());
  EXPECT_EQ(inside.final["tooltip"].toString(), "");
  auto tooltipOf = [&](const char* snap) {
    QFile file(QString::fromStdString((probe.OutDir() / (std::string(snap) + ".json")).string()));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object()["tooltip"].toString().toStdString();
  };
  EXPECT_EQ(tooltipOf("in"), conditions[0]);
  EXPECT_EQ(tooltipOf("between"), conditions[0]);
}

TEST_F(UserStories, EscapeClosesTheProgramAndReleasesTheGlobalsOnce) {
  const ProbeResult result = probe.Run({"type=北京", "key=escape", "key=enter"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_THAT(QueryCities(result.final), ElementsAre("岳阳"));
  EXPECT_EQ(result.exit["globals_released"].toInt(), 1);
}

TEST_F(UserStories, ASecondStartReusesTheFileAndTheIcons) {
  probe.Run({"type=北京", "key=enter"});
  probe.Portal().ClearRequests();
  const ProbeResult second = probe.Run({});
  EXPECT_THAT(QueryCities(second.final), ElementsAre("岳阳"));
  EXPECT_EQ(PanelTexts(second.final, "画板_关注")[1], "北京");
  EXPECT_TRUE(probe.Portal().IconRequests().empty());
  EXPECT_EQ(probe.Portal().CityRequests().size(), 1u);
}

TEST_F(UserStories, ThePortalUnreachableAtStartUp) {
  const ProbeResult result = probe.Run({"type=北京", "key=enter"}, "127.0.0.1:1");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.final["title_label"].toString(), "");
  EXPECT_EQ(probe.FileBytes("Configuration.ini"), Gbk("[关注数]\r\nA=1\r\n[最近关注]\r\n1=岳阳"));
  EXPECT_EQ(PanelTexts(result.final, "画板_关注"), (std::vector<std::string>{"岳阳", "最近关注"}));
}

// Both folders named relative to where the probe was started, not to the run folder it moves
// into.
TEST_F(UserStories, TheProbeTakesRelativeFolders) {
  const ProbeResult result = probe.RunWithRelativePaths({"type=北京", "key=enter"});
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(QueryCities(result.final), (std::vector<std::string>{"岳阳", "北京"}));
  EXPECT_FALSE(result.picture.isNull());
  EXPECT_EQ(result.exit["globals_released"].toInt(), 1);
  EXPECT_NE(probe.FileBytes("Configuration.ini").find(Gbk("北京")), std::string::npos);
}

TEST_F(UserStories, TheWindowIsLaidOutAsItsForm) {
  const ProbeResult result = probe.Run({});
  EXPECT_EQ(result.final["client_size"].toArray(), (QJsonArray{698, 489}));
  EXPECT_TRUE(result.final["caption"].toString().startsWith("晴窗 1.0   "));
  const QJsonArray controls = result.final["controls"].toArray();
  ASSERT_EQ(controls.size(), 15);
  EXPECT_EQ(controls[0].toObject()["name"].toString(), "透明标签2");
  EXPECT_EQ(controls[10].toObject()["name"].toString(), "画板_关注");
  EXPECT_EQ(controls[10].toObject()["rect"].toArray(), (QJsonArray{0, 88, 216, 400}));
  EXPECT_EQ(controls[11].toObject()["parent"].toString(), "图片框5");

  // The picture: not blank, and the big areas where they belong. Average colours of whole
  // areas, not single pixels, so the test does not depend on how text is rendered.
  const QImage& picture = result.picture;
  ASSERT_EQ(picture.size(), QSize(698, 489));
  auto average = [&](QRect area) {
    long r = 0, g = 0, b = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        r += c.red();
        g += c.green();
        b += c.blue();
      }
    }
    const long n = static_cast<long>(area.width()) * area.height();
    return QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
  };
  auto isBlue = [](QColor c) { return c.blue() > c.red() + 40 && c.blue() > 120; };
  EXPECT_TRUE(isBlue(average({218, 120, 300, 170})));  // today panel
  EXPECT_TRUE(isBlue(average({218, 328, 480, 160})));  // forecast strip
  const QColor search = average({300, 12, 88, 28});
  EXPECT_GT(search.red(), search.blue() + 60);             // the orange search button
  EXPECT_GT(average({2, 130, 200, 50}).lightness(), 230);  // the white recent rows
}

// Whatever the letters of the program's folder (the installer puts it under the user's profile,
// named after the user): the configuration file and the icons are stored there and found again,
// and the icons are drawn.
struct FolderName {
  const char* letters;
  const char* name;
};
class ProgramFolderNamedIn : public ::testing::TestWithParam<FolderName> {};

int LoadedPictures(const QJsonObject& final, const char* panel) {
  const QJsonArray ops = PanelOps(final, panel);
  return static_cast<int>(std::count_if(ops.begin(), ops.end(), [](const QJsonValue& op) {
    return op["op"] == "DrawImage" && op["loaded"].toBool();
  }));
}

TEST_P(ProgramFolderNamedIn, Letters) {
  ProbeRunner probe(DefaultProbeCommand(), GetParam().name);
  const ProbeResult first = probe.Run({"type=北京", "key=enter"});
  ASSERT_EQ(first.exitCode, 0);
  EXPECT_THAT(QueryCities(first.final), ElementsAre("岳阳", "北京"));
  EXPECT_EQ(probe.FileBytes("Configuration.ini"),
            Gbk("[关注数]\r\nA=2\r\n[最近关注]\r\n1=岳阳\r\n2=北京\r\n"));
  EXPECT_GE(LoadedPictures(first.final, "画板_未来"), 8);
  for (const std::string& name : probe.Portal().IconRequests())
    EXPECT_TRUE(std::filesystem::exists(probe.RunDir() / "TP" / (name + ".PNG"))) << name;

  probe.Portal().ClearRequests();
  const ProbeResult second = probe.Run({});
  EXPECT_THAT(QueryCities(second.final), ElementsAre("岳阳"));
  EXPECT_TRUE(probe.Portal().IconRequests().empty());
  EXPECT_GE(LoadedPictures(second.final, "画板_未来"), 8);
  EXPECT_EQ(PanelTexts(second.final, "画板_关注")[1], "北京");
}

INSTANTIATE_TEST_SUITE_P(UserStories, ProgramFolderNamedIn,
                         ::testing::Values(FolderName{"Polish", "Łódź"},
                                           FolderName{"Korean", "한글"},
                                           FolderName{"Emoji", "晴窗 🌤️"}),
                         [](const auto& info) { return std::string(info.param.letters); });

}  // namespace
}  // namespace qc::test
