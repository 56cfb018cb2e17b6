// qingchuang-probe: see probe_options.h for its command line.
#include <QApplication>
#include <cstdio>
#include <string>

#include "app/headless_platform.h"
#include "probe/probe_run.h"

int main(int argc, char** argv) {
  qc::ProbeOptions options;
  std::string error;
  if (!qc::ParseProbeArguments(std::vector<std::string>(argv, argv + argc), options, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), qc::kProbeUsage);
    return 2;
  }
  qc::UseHeadlessPlatform();
  // The screen's ratio is the toolkit's to apply, before the application exists.
  if (options.scale != 1.0)
    qputenv("QT_SCALE_FACTOR", QByteArray::number(options.scale));
  QApplication app(argc, argv);
  return qc::RunProbe(options);
}
