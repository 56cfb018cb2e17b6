#pragma once
// Runs a probe as a child process against an in-process portal simulator and reads back what it
// saw. The probe is the Qt one by default; QC_PROBE in the environment names another command with
// the same interface (scripts/probe-windows runs the Win32 probe under Wine), so the same suites
// check both windows.

#include <QImage>
#include <QJsonObject>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "portal/simulated/fault_server.h"

namespace qc::test {

struct ProbeResult {
  int exitCode = -1;
  QJsonObject final;  // final.json
  QJsonObject exit;   // exit.json
  QImage picture;     // final.png
};

// Variables added to (or replacing those of) the probe's environment.
using Environment = std::vector<std::pair<std::string, std::string>>;

// The probe the suites run: QC_PROBE when it is set, else the Qt probe built beside them.
std::string DefaultProbeCommand();
std::string QtProbeCommand();
// True when the suites run a probe other than the Qt one (some faults are injected into the Qt
// probe's process only).
bool RunningAnotherProbe();

class ProbeRunner {
 public:
  // The run folder is named runFolder (UTF-8), in a fresh folder of the runner's own.
  explicit ProbeRunner(std::string probeCommand = DefaultProbeCommand(),
                       const std::string& runFolder = "run");
  ~ProbeRunner();

  portal::FaultServer& Portal() { return portal_; }
  const std::filesystem::path& RunDir() const { return runDir_; }
  const std::filesystem::path& OutDir() const { return outDir_; }

  // Starts the program in RunDir() with the actions; portal overrides the simulator's host.
  // Arguments starting with "--" among the actions are probe options.
  ProbeResult Run(const std::vector<std::string>& actions, const std::string& portal = "",
                  const Environment& environment = {});
  // The same, started in the folder above RunDir() and OutDir() and naming them relatively.
  ProbeResult RunWithRelativePaths(const std::vector<std::string>& actions);
  std::string FileBytes(const std::string& relative) const;
  // NAME.json of a snap=NAME action of the last run.
  QJsonObject SnapJson(const std::string& name) const;

 private:
  ProbeResult Launch(const std::vector<std::string>& actions, const std::string& portal,
                     const Environment& environment, bool relativePaths);

  std::string probeCommand_;
  portal::FaultServer portal_;
  std::filesystem::path root_;
  std::filesystem::path runDir_;
  std::filesystem::path outDir_;
};

// Convenience readers of the probe's JSON.
std::vector<std::string> Strings(const QJsonObject& json, const char* key);
std::vector<std::string> QueryCities(const QJsonObject& json);
QJsonArray PanelOps(const QJsonObject& json, const char* panel);
// The WriteAt texts of a panel from the op index on.
std::vector<std::string> PanelTexts(const QJsonObject& json, const char* panel, int from = 0);

}  // namespace qc::test
