// qingchuang-probe.exe --portal HOST[:PORT] --run-dir DIR --out DIR [--http-timeout SECONDS]
//                      [ACTION ...]
// The arguments are read as UTF-16 and handled as UTF-8, so typed texts and paths do not pass
// through the ANSI code page.

#include <windows.h>

#include <commctrl.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "probe/probe_run_win32.h"
#include "win32/gbk_wide.h"
#include "win32/graphics_session.h"

int main() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i)
    args.push_back(qc::win32::Utf8FromWide(wide[i]));
  LocalFree(wide);

  qc::ProbeOptions options;
  std::string error;
  if (!qc::ParseProbeArguments(args, options, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), qc::kProbeUsage);
    return 2;
  }
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  qc::win32::GraphicsSession graphics;
  return qc::RunWindowsProbe(options);
}
