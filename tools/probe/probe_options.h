#pragma once
// The probe's command line, the same for the Qt and the Win32 probe:
//   --portal HOST[:PORT] --run-dir DIR --out DIR [--http-timeout SECONDS]
//   [--read-timeout-ms MS] [--query-budget-ms MS] [--refresh-ms MS] [--input-quiet-ms MS]
//   [--scale 1|1.5|2] [ACTION ...]
// Options may come before or after the actions.

#include <string>
#include <vector>

namespace qc {

struct ProbeOptions {
  std::string portal;  // host[:port]
  // UTF-8 paths, made absolute while parsing: the run directory becomes the current one.
  std::string runDir;  // becomes the program directory
  std::string outDir;  // created when missing
  // Transfer time-out of every fetch, in seconds, and a connect time-out of at most 10; 0 keeps
  // the program's own limits. Lets a test of a stalling portal end in seconds.
  long httpTimeoutSeconds = 0;
  // The inactivity limit of every transfer and the time budget of every query, in
  // milliseconds; 0 keeps the program's own.
  long readTimeoutMilliseconds = 0;
  long queryBudgetMilliseconds = 0;
  // The window's refresh interval and how long a click or key press holds a refresh back, in
  // milliseconds; 0 keeps the program's own.
  long refreshMilliseconds = 0;
  long inputQuietMilliseconds = 0;
  // The screen's device pixels per pixel the window is shown at: 1, 1.5 or 2.
  double scale = 1.0;
  std::vector<std::string> actions;  // UTF-8
};

inline constexpr char kProbeUsage[] =
    "usage: qingchuang-probe --portal HOST[:PORT] --run-dir DIR --out DIR\n"
    "                        [--http-timeout SECONDS] [--read-timeout-ms MS]\n"
    "                        [--query-budget-ms MS] [--refresh-ms MS] [--input-quiet-ms MS]\n"
    "                        [--scale 1|1.5|2] [ACTION ...]\n"
    "actions: type=TEXT key=enter key=escape key=a click-search press=X,Y move=X,Y\n"
    "         snap=NAME strip wait=MS wait-query=MS wake\n"
    "  wait=MS        runs the window for MS milliseconds\n"
    "  wait-query=MS  runs the window until a query that starts meanwhile has ended, at most MS\n"
    "  wake           tells the window that the computer woke from sleep\n";

// Parses the command line (UTF-8 arguments, the program's name first); false, with a message in
// error, for a usage error.
bool ParseProbeArguments(const std::vector<std::string>& args, ProbeOptions& options,
                         std::string& error);

}  // namespace qc
