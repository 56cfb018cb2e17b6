#pragma once
// What both probes do around the window they drive: the program's set-up for a run (portal,
// time-outs, program directory, globals and form with recording on), the log of where each
// query began, and the files of the output directory other than the picture.

#include <filesystem>
#include <string>
#include <vector>

#include "probe/probe_json.h"
#include "probe/probe_options.h"
#include "query/query_observer.h"

namespace qc {

// A UTF-8 path as the platform's path.
std::filesystem::path Utf8Path(const std::string& utf8);

// Notes where each query began in every panel's record, and counts the queries that ended.
class QueryLog : public QueryObserver {
 public:
  void QueryStarted(const Text& city) override;
  void QueryFinished() override { ++finished; }
  std::vector<QueryRecord> queries;
  std::size_t finished = 0;
};

// Creates the run and output folders, points the program at the portal and the run folder, and
// creates the globals and the form with every panel recording.
void BeginProbeSession(const ProbeOptions& options);
// Releases the globals, writes exit.json and destroys the form.
void EndProbeSession(const ProbeOptions& options);

bool WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
// <name>.json in the output folder.
bool WriteViewJson(const ProbeOptions& options, const std::string& name, const WindowFacts& window,
                   const QueryLog& log);
// strip-00.bmp to strip-53.bmp: every icon of the embedded strip on white.
void WriteStrip(const ProbeOptions& options);
bool ParsePoint(const std::string& text, int& x, int& y);
// The milliseconds of a wait=MS or wait-query=MS action; false for a malformed one.
bool ParseMilliseconds(const std::string& text, long& milliseconds);

}  // namespace qc
