// qc-window-host PORTAL RUN_DIR: the program's window as the program makes it, on whatever
// display and platform the environment names, against the caller's portal and in the caller's
// program folder. The screen-reader test talks to it over the accessibility bus.
#include <QApplication>

#include <filesystem>

#include "app/startup.h"
#include "primitives/files.h"
#include "primitives/native_path.h"
#include "query/portal_host.h"

int main(int argc, char** argv) {
  if (argc != 3)
    return 2;
  QApplication app(argc, argv);
  qc::SetPortalHost(argv[1]);
  qc::OverrideProgramDirectory(qc::TextPath(std::filesystem::absolute(argv[2])));
  return qc::RunProgram(app);
}
