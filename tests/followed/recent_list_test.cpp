/*
 * Tests the recent-city list kept in Configuration.ini and its rows in the followed panel, each
 * test in a folder set up by ProgramTest. A case writes an initial file or none, runs the start-up
 * refresh, records cities, and compares the file's exact GBK bytes with the texts drawn after the
 * panel's last clear. Further cases check the drawing coordinates, a TP path that is a file, a
 * UTF-8 byte-order mark, and which leftover temporary files start-up removes.
 */
#include "followed/recent_list.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>

#include "followed/config_file.h"
#include "followed/followed_panel.h"
#include "program/form_state.h"
#include "program/globals.h"
#include "support/gbk_literal.h"
#include "support/program_fixture.h"

namespace qc {
namespace {

using test::Gbk;
using test::Utf8;

// In GBK each Chinese character takes two bytes, so this is 33 bytes: 10 for "[关注数]\r\n", 5 for
// "A=1\r\n", 12 for the second header and 6 for "1=岳阳". Nothing follows the last entry.
constexpr char kDefault[] = "[关注数]\r\nA=1\r\n[最近关注]\r\n1=岳阳";

class RecentListTest : public test::ProgramTest {
 protected:
  // Start-up lists the file's cities (adding them to FollowedSet) before the first query.
  void StartUp(std::optional<std::string> initialUtf8) {
    // Without a value no file is written, so start-up meets no file and creates the default.
    if (initialUtf8)
      WriteFile("Configuration.ini", Gbk(*initialUtf8));
    RefreshFollowedPanel(RefreshMode::Rows);
  }
  void Record(std::initializer_list<const char*> cities) {
    for (const char* city : cities)
      RecordRecentCity(Gbk(city));
  }
  std::string ConfigUtf8() const { return Utf8(FileBytes("Configuration.ini")); }
  // The recent rows of the last refresh of 画板_关注, in order.
  std::vector<std::string> Rows() const {
    const auto& ops = Form().followedPanel.Ops();
    std::size_t last = 0;
    // Only ops after the last ClearRectOp count, which leaves out texts of earlier refreshes. With
    // no clear at all, last stays 0 and every op is read.
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (std::holds_alternative<ClearRectOp>(ops[i]))
        last = i;
    }
    return test::WrittenTexts({ops.begin() + static_cast<long>(last), ops.end()});
  }
};

TEST_F(RecentListTest, FirstStartCreatesTheDefaultFileAndTheIconFolder) {
  StartUp(std::nullopt);
  EXPECT_EQ(FileBytes("Configuration.ini"), Gbk(kDefault));
  EXPECT_EQ(FileBytes("Configuration.ini").size(), 33u);
  EXPECT_TRUE(std::filesystem::is_directory(Dir() / "TP"));
  EXPECT_EQ(Rows(), std::vector<std::string>{"岳阳"});
  EXPECT_EQ(Utf8(CitySlots.Get(1)), "岳阳");
}

TEST_F(RecentListTest, ScenariosLeaveExactlyTheseFiles) {
  struct Row {
    const char* name;
    std::optional<std::string> initial;
    std::vector<const char*> cities;
    std::string expected;
    std::vector<std::string> rows;
  };
  const std::string six =
      "[关注数]\r\nA=6\r\n[最近关注]\r\n1=岳阳\r\n2=北京\r\n3=上海\r\n4=广州\r\n5=长沙\r\n6="
      "武汉\r\n";
  // Rows show only the first A entries, and A never goes above six, but keys beyond six stay in
  // the file. The "key 7" and "A above six" cases keep 7= and 8= lines that no row draws.
  const Row rows[] = {
      {"start-up query of the default city rewrites it unchanged",
       std::nullopt,
       {"岳阳"},
       kDefault,
       {"岳阳"}},
      {"new cities are appended and A grows",
       std::nullopt,
       {"北京", "上海"},
       "[关注数]\r\nA=3\r\n[最近关注]\r\n1=岳阳\r\n2=北京\r\n3=上海\r\n",
       {"岳阳", "北京", "上海"}},
      {"appending stops at six",
       std::nullopt,
       {"北京", "上海", "广州", "长沙", "武汉"},
       six,
       {"岳阳", "北京", "上海", "广州", "长沙", "武汉"}},
      {"a new city with six listed goes first and the sixth drops",
       six,
       {"成都"},
       "[关注数]\r\nA=6\r\n[最近关注]\r\n1=成都\r\n2=岳阳\r\n3=北京\r\n4=上海\r\n5=广州\r\n6="
       "长沙\r\n",
       {"成都", "岳阳", "北京", "上海", "广州", "长沙"}},
      {"a listed city moves to the front, the others keep their order",
       six,
       {"广州"},
       "[关注数]\r\nA=6\r\n[最近关注]\r\n1=广州\r\n2=岳阳\r\n3=北京\r\n4=上海\r\n5=长沙\r\n6="
       "武汉\r\n",
       {"广州", "岳阳", "北京", "上海", "长沙", "武汉"}},
      {"a city that dropped out pushes the sixth onto key 7",
       six,
       {"成都", "武汉"},
       "[关注数]\r\nA=6\r\n[最近关注]\r\n1=武汉\r\n2=成都\r\n3=岳阳\r\n4=北京\r\n5=上海\r\n6="
       "广州\r\n"
       "7=长沙\r\n",
       {"武汉", "成都", "岳阳", "北京", "上海", "广州"}},
      {"case and inner spaces make different cities",
       "[关注数]\r\nA=1\r\n[最近关注]\r\n1=Lhasa\r\n",
       {"lhasa", "北 京"},
       "[关注数]\r\nA=3\r\n[最近关注]\r\n1=Lhasa\r\n2=lhasa\r\n3=北 京\r\n",
       {"Lhasa", "lhasa", "北 京"}},
      {"listed names are trimmed when the list is written back",
       "[关注数]\r\nA=2\r\n[最近关注]\r\n1=岳阳\r\n2=　北京　\r\n",
       {"岳阳"},
       "[关注数]\r\nA=2\r\n[最近关注]\r\n1=岳阳\r\n2=北京\r\n",
       {"岳阳", "北京"}},
      {"A above six is read as six",
       six + "7=拉萨\r\n8=昆明\r\n",
       {"西安"},
       "[关注数]\r\nA=6\r\n[最近关注]\r\n1=西安\r\n2=岳阳\r\n3=北京\r\n4=上海\r\n5=广州\r\n6="
       "长沙\r\n"
       "7=拉萨\r\n8=昆明\r\n",
       {"西安", "岳阳", "北京", "上海", "广州", "长沙"}},
      {"a negative A is read as zero",
       "[关注数]\r\nA=-3\r\n[最近关注]\r\n1=岳阳\r\n",
       {"西安"},
       "[关注数]\r\nA=1\r\n[最近关注]\r\n1=西安\r\n",
       {"西安"}},
      {"an empty name is not recorded", std::nullopt, {""}, kDefault, {"岳阳"}},
      {"a name with a line break is not recorded",
       std::nullopt,
       {"北京\r\n[关注数]"},
       kDefault,
       {"岳阳"}},
      {"comments, blank lines and other sections are kept",
       "; my cities\r\n[window]\r\nx=1\r\n\r\n[关注数]\r\nA=1\r\n[最近关注]\r\n1=岳阳\r\n",
       {"北京"},
       "; my "
       "cities\r\n[window]\r\nx=1\r\n\r\n[关注数]\r\nA=2\r\n[最近关注]\r\n1=岳阳\r\n2=北京\r\n",
       {"岳阳", "北京"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row runs between its own TearDown and SetUp, as a separate test would.
    TearDown();
    SetUp();
    StartUp(row.initial);
    for (const char* city : row.cities)
      RecordRecentCity(Gbk(city));
    EXPECT_EQ(ConfigUtf8(), row.expected);
    EXPECT_EQ(Rows(), row.rows);
  }
}

TEST_F(RecentListTest, ZeroCountDrawsNoRowsButKeepsTheRule) {
  StartUp("[关注数]\r\nA=0\r\n[最近关注]\r\n1=岳阳\r\n");
  EXPECT_TRUE(Rows().empty());
  const auto& ops = Form().followedPanel.Ops();
  // Two ops, the second being the rule at y 20 that runs to x 216. With A=0 no row is written,
  // even though 1=岳阳 is listed.
  ASSERT_EQ(ops.size(), 2u);
  const auto& rule = std::get<DrawLineOp>(ops[1]);
  EXPECT_EQ(rule.y1, 20);
  EXPECT_EQ(rule.x2, 216);
}

TEST_F(RecentListTest, RowsAndRulesFollowTheirPitch) {
  StartUp("[关注数]\r\nA=2\r\n[最近关注]\r\n1=岳阳\r\n2=北京\r\n");
  const auto& ops = Form().followedPanel.Ops();
  // Two rows give six ops after a clear from y 25. Each row adds a text and a rule, and the rows
  // are 28 apart: text at 28 and rule at 48 for the first, 56 and 76 for the second.
  ASSERT_EQ(ops.size(), 6u);
  const auto& clear = std::get<ClearRectOp>(ops[0]);
  EXPECT_EQ(clear.top, 25);
  EXPECT_EQ(std::get<WriteAtOp>(ops[2]).y, 28);
  EXPECT_EQ(std::get<DrawLineOp>(ops[3]).y1, 48);
  EXPECT_EQ(std::get<WriteAtOp>(ops[4]).y, 56);
  EXPECT_EQ(std::get<DrawLineOp>(ops[5]).y1, 76);
  EXPECT_EQ(std::get<WriteAtOp>(ops[4]).x, 10);
}

TEST_F(RecentListTest, ATpFileStopsTheFolderAndNothingBreaks) {
  // The TP folder cannot be created over this file. Start-up and recording must go on without it.
  WriteFile("TP", "not a folder");
  StartUp(std::nullopt);
  EXPECT_TRUE(std::filesystem::is_regular_file(Dir() / "TP"));
  Record({"北京"});
  EXPECT_EQ(Rows(), (std::vector<std::string>{"岳阳", "北京"}));
}

// A file saved by an editor that puts a UTF-8 byte-order mark first: its first section is read
// as any other, and the mark stays.
TEST_F(RecentListTest, AByteOrderMarkHidesNoSection) {
  const std::string mark = "\xEF\xBB\xBF";
  WriteFile("Configuration.ini",
            mark + Gbk("[关注数]\r\nA=2\r\n[最近关注]\r\n1=岳阳\r\n2=北京\r\n"));
  StartUp(std::nullopt);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"岳阳", "北京"}));
  Record({"上海"});
  // The mark is kept byte for byte ahead of the rewritten GBK text.
  EXPECT_EQ(FileBytes("Configuration.ini"),
            mark + Gbk("[关注数]\r\nA=3\r\n[最近关注]\r\n1=岳阳\r\n2=北京\r\n3=上海\r\n"));
}

// Start-up tidies up after writers of earlier runs that were killed mid-write, and after nobody
// else: the program's folder is the user's, and others' hidden files look alike.
TEST_F(RecentListTest, StartUpRemovesOnlyTheProgramsOwnAbandonedWrites) {
  // A child that has exited and been reaped leaves a pid with no live process. Names tagged with
  // it look like writes of an earlier run that was killed.
  const pid_t child = fork();
  if (child == 0)
    _exit(0);
  waitpid(child, nullptr, 0);
  // The suffix has the form ".tmp-<pid>-0", added to a dotted copy of the target's name.
  const std::string dead = ".tmp-" + std::to_string(child) + "-0";
  std::filesystem::create_directory(Dir() / "TP");
  for (const std::string& name :
       {".Configuration.ini" + dead, ".notes.txt" + dead, ".qing.PNG" + dead,
        ".qing.PNG.lock" + dead, "TP/.duoyun_1.PNG" + dead, "TP/.photo.jpg" + dead,
        "TP/.Configuration.ini" + dead})
    WriteFile(name, "x");
  RemoveAbandonedWritesOfEarlierRuns();
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir()))
    left.insert(std::filesystem::relative(entry.path(), Dir()).string());
  // Of the seven files only two go: .Configuration.ini in the folder and .duoyun_1.PNG in TP. The
  // same suffix on other names is kept: notes, a PNG or .lock in the folder, a jpg in TP, or a
  // configuration name inside TP.
  EXPECT_EQ(left,
            (std::set<std::string>{".notes.txt" + dead, ".qing.PNG" + dead, ".qing.PNG.lock" + dead,
                                   "TP", "TP/.photo.jpg" + dead, "TP/.Configuration.ini" + dead}));
}

}  // namespace
}  // namespace qc
