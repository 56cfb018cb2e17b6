// qingchuang-probe --portal HOST[:PORT] --run-dir DIR --out DIR [--http-timeout SECONDS]
//                  [ACTION ...]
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
  QApplication app(argc, argv);
  return qc::RunProbe(options);
}
