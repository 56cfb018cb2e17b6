/*
 * Shared set-up and output of both probes. BeginProbeSession configures folders, HTTP limits,
 * query budget, refresh timings and the program directory, then creates the globals and the form
 * and turns on every panel's recording. The driver then works the window. EndProbeSession releases
 * the globals, writes their release count to exit.json and destroys the form last. QueryLog notes
 * each panel's record length as every query starts, so the JSON can tell which recorded operations
 * came after it.
 */
#include "probe/probe_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "drawing/icon_strip.h"
#include "primitives/files.h"
#include "primitives/native_path.h"
#include "program/form_state.h"
#include "program/globals.h"
#include "program/window_refresh.h"
#include "query/http_get.h"
#include "query/portal_host.h"
#include "query/query_budget.h"

namespace qc {

std::filesystem::path Utf8Path(const std::string& utf8) {
  // Built through u8string so the bytes are read as UTF-8, not in the narrow code page.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

void QueryLog::QueryStarted(const Text& city) {
  QueryRecord record{city, {}};
  for (const NamedPanel& named : NamedPanels(Form())) {
    // The count of operations already recorded; those from this index on came after this query
    // began.
    record.start.emplace_back(std::string(named.name), static_cast<int>(named.panel->Ops().size()));
  }
  queries.push_back(std::move(record));
}

void BeginProbeSession(const ProbeOptions& options) {
  std::error_code ignored;
  std::filesystem::create_directories(Utf8Path(options.runDir), ignored);
  std::filesystem::create_directories(Utf8Path(options.outDir), ignored);
  SetPortalHost(options.portal);
  // Connect time-out is capped at 10 s: 30 gives connect 10 and transfer 30, while 4 gives both 4.
  // Zero or less keeps the defaults.
  if (options.httpTimeoutSeconds > 0) {
    HttpLimits limits = CurrentHttpLimits();
    limits.transferTimeoutSeconds = options.httpTimeoutSeconds;
    limits.connectTimeoutSeconds = std::min(10L, options.httpTimeoutSeconds);
    SetHttpLimits(limits);
  }
  if (options.readTimeoutMilliseconds > 0) {
    // Re-read so the transfer change above is kept.
    HttpLimits limits = CurrentHttpLimits();
    limits.inactivityTimeoutMilliseconds = options.readTimeoutMilliseconds;
    SetHttpLimits(limits);
  }
  if (options.queryBudgetMilliseconds > 0)
    SetQueryBudget(std::chrono::milliseconds(options.queryBudgetMilliseconds));
  // Any timing given as zero keeps its RefreshTimings default.
  RefreshTimings timings;
  if (options.refreshMilliseconds > 0)
    timings.interval = std::chrono::milliseconds(options.refreshMilliseconds);
  if (options.inputQuietMilliseconds > 0)
    timings.inputQuiet = std::chrono::milliseconds(options.inputQuietMilliseconds);
  SetRefreshTimings(timings);
  // Made absolute against the current directory at start.
  OverrideProgramDirectory(TextPath(std::filesystem::absolute(Utf8Path(options.runDir))));
  CreateGlobals();
  CreateForm();
  for (const NamedPanel& named : NamedPanels(Form()))
    named.panel->SetRecording(Recording::On);
}

void EndProbeSession(const ProbeOptions& options) {
  ReleaseGlobals();
  // Counted after the release and before the form is destroyed.
  const JsonValue exit = JsonObject{{"globals_released", GlobalsReleaseCount()}};
  WriteFileBytes(Utf8Path(options.outDir) / "exit.json", exit.ToIndentedText());
  DestroyForm();
}

bool WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // False when the file could not be opened or written.
  return static_cast<bool>(file);
}

bool WriteViewJson(const ProbeOptions& options, const std::string& name, const WindowFacts& window,
                   const QueryLog& log) {
  const JsonValue view = WindowToJson(window, log.queries);
  return WriteFileBytes(Utf8Path(options.outDir) / Utf8Path(name + ".json"), view.ToIndentedText());
}

void WriteStrip(const ProbeOptions& options) {
  // 54 icons, named strip-00 to strip-53.
  for (int i = 0; i < 54; ++i) {
    const Bytes bmp = StripIcon(IconStrip(), i, Rgb(0xFFFFFF));
    char name[32];
    std::snprintf(name, sizeof name, "strip-%02d.bmp", i);
    WriteFileBytes(Utf8Path(options.outDir) / name, std::string(bmp.begin(), bmp.end()));
  }
}

bool ParsePoint(const std::string& text, int& x, int& y) {
  // Trailing text after the second number is accepted: "3,4x" gives 3 and 4.
  return std::sscanf(text.c_str(), "%d,%d", &x, &y) == 2;
}

bool ParseMilliseconds(const std::string& text, long& milliseconds) {
  char* end = nullptr;
  milliseconds = std::strtol(text.c_str(), &end, 10);
  // Rejects empty text, trailing characters ("12ms") and negative values.
  return !text.empty() && *end == '\0' && milliseconds >= 0;
}

}  // namespace qc
