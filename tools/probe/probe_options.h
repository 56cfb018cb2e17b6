#pragma once
// The probe's command line, the same for the Qt and the Win32 probe:
//   --portal HOST[:PORT] --run-dir DIR --out DIR [--http-timeout SECONDS] [ACTION ...]

#include <string>
#include <vector>

namespace qc {

struct ProbeOptions {
  std::string portal;  // host[:port]
  std::string runDir;  // UTF-8 path; becomes the program directory
  std::string outDir;  // UTF-8 path; created when missing
  // Transfer time-out of every fetch, in seconds, and a connect time-out of at most 10; 0 keeps
  // the program's own limits. Lets a test of a stalling portal end in seconds.
  long httpTimeoutSeconds = 0;
  std::vector<std::string> actions;  // UTF-8
};

inline constexpr char kProbeUsage[] =
    "usage: qingchuang-probe --portal HOST[:PORT] --run-dir DIR --out DIR\n"
    "                        [--http-timeout SECONDS] [ACTION ...]\n"
    "actions: type=TEXT key=enter key=escape key=a click-search press=X,Y move=X,Y\n"
    "         snap=NAME strip\n";

// Parses the command line (UTF-8 arguments, the program's name first); false, with a message in
// error, for a usage error.
bool ParseProbeArguments(const std::vector<std::string>& args, ProbeOptions& options,
                         std::string& error);

}  // namespace qc
