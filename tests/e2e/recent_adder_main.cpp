// qc-recent-adder RUN_DIR
//
// One copy of the program recording cities in RUN_DIR's recent list, as if started afresh for
// each line of standard input: every line (UTF-8 city names separated by spaces) makes new
// globals, lists the file's cities as start-up does, records the line's cities in order, and
// answers "done". Two of these side by side are two copies of the program in one folder.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "app/headless_platform.h"
#include "followed/followed_panel.h"
#include "followed/recent_list.h"
#include "primitives/files.h"
#include "primitives/native_path.h"
#include "program/form_state.h"
#include "program/globals.h"
#include "support/gbk_literal.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qc-recent-adder RUN_DIR\n");
    return 2;
  }
  qc::UseHeadlessPlatform();
  // The recent rows are drawn after every change, and text needs fonts.
  QGuiApplication app(argc, argv);
  QFontMetrics(QFont(QStringLiteral("AR PL UMing CN"))).horizontalAdvance(QStringLiteral("岳阳"));
  qc::OverrideProgramDirectory(qc::TextPath(std::filesystem::absolute(argv[1])));
  std::printf("ready\n");
  std::fflush(stdout);

  std::string line;
  while (std::getline(std::cin, line)) {
    qc::CreateGlobals();
    qc::CreateForm();
    qc::StartGraphicsLayer(&qc::GraphicsToken);
    qc::RunDirectory = qc::ProgramDirectory();
    qc::RefreshFollowedPanel(qc::RefreshMode::Rows);
    std::istringstream cities(line);
    std::string city;
    while (cities >> city)
      qc::RecordRecentCity(qc::test::Gbk(city));
    qc::ReleaseGlobals();
    qc::DestroyForm();
    std::printf("done\n");
    std::fflush(stdout);
  }
  return 0;
}
