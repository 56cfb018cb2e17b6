/*
 * Starts a probe program as a child process, waits for it, and reads back the JSON files and
 * picture it left in an output folder. It also provides small readers that pull strings, queried
 * cities and panel operations out of that JSON. Each runner owns a fresh temporary root holding
 * the run folder and "out", and removes the root when destroyed. Run and RunWithRelativePaths both
 * go through Launch, which clears "out" first so that a result never mixes files from two runs.
 */
#include "e2e/probe_runner.h"

#include <sys/wait.h>
#include <unistd.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qc::test {
namespace {

// A missing or unreadable file gives an empty object, so a probe that wrote nothing shows up as
// absent keys rather than as an error.
QJsonObject ReadJson(const std::filesystem::path& path) {
  QFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace

std::string QtProbeCommand() {
  return QC_PROBE_PATH;
}

std::string DefaultProbeCommand() {
  // An empty QC_PROBE counts as unset.
  const char* other = std::getenv("QC_PROBE");
  return other != nullptr && *other != '\0' ? std::string(other) : QtProbeCommand();
}

bool RunningAnotherProbe() {
  return DefaultProbeCommand() != QtProbeCommand();
}

ProbeRunner::ProbeRunner(std::string probeCommand, const std::string& runFolder)
    : probeCommand_(std::move(probeCommand)), portal_(0) {
  // The process id plus this counter gives every runner its own root, both within one test process
  // and across processes; remove_all clears anything left there by an earlier process with the
  // same id.
  static int counter = 0;
  root_ = std::filesystem::temp_directory_path() /
          ("qc-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
  std::filesystem::remove_all(root_);
  // Building a u8string keeps the UTF-8 bytes of runFolder as UTF-8 instead of passing them
  // through the locale's narrow encoding.
  runDir_ = root_ / std::filesystem::path(std::u8string(runFolder.begin(), runFolder.end()));
  outDir_ = root_ / "out";
  std::filesystem::create_directories(runDir_);
}

ProbeRunner::~ProbeRunner() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(root_, ignored);
}

ProbeResult ProbeRunner::Run(const std::vector<std::string>& actions, const std::string& portal,
                             const Environment& environment) {
  return Launch(actions, portal, environment, false);
}

ProbeResult ProbeRunner::RunWithRelativePaths(const std::vector<std::string>& actions) {
  return Launch(actions, "", {}, true);
}

ProbeResult ProbeRunner::Launch(const std::vector<std::string>& actions, const std::string& portal,
                                const Environment& environment, bool relativePaths) {
  std::filesystem::remove_all(outDir_);
  std::vector<std::string> args = {probeCommand_,
                                   "--portal",
                                   portal.empty() ? portal_.Host() : portal,
                                   "--run-dir",
                                   relativePaths ? runDir_.filename().string() : runDir_.string(),
                                   "--out",
                                   relativePaths ? outDir_.filename().string() : outDir_.string()};
  args.insert(args.end(), actions.begin(), actions.end());
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Built before the fork: the child of a process with threads may only exec.
  std::vector<std::string> variables;
  // Every inherited variable whose name the caller supplies is dropped and the caller's pair is
  // appended instead; for example, {"LANG","C"} replaces the inherited LANG.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const std::string name = variable.substr(0, variable.find('='));
    const bool replaced = std::any_of(environment.begin(), environment.end(),
                                      [&](const auto& pair) { return pair.first == name; });
    if (!replaced)
      variables.push_back(variable);
  }
  for (const auto& [name, value] : environment)
    variables.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& variable : variables)
    envp.push_back(variable.data());
  envp.push_back(nullptr);

  ProbeResult result;
  const std::string workingDirectory = root_.string();
  const pid_t child = fork();
  if (child == 0) {
    // 126 reports a failed chdir and 127 a failed exec; execve does not search PATH, so the
    // command must be a path.
    if (relativePaths && chdir(workingDirectory.c_str()) != 0)
      _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal reports -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The outputs are read even when the probe failed; missing files give an empty object and a null
  // image.
  result.final = ReadJson(outDir_ / "final.json");
  result.exit = ReadJson(outDir_ / "exit.json");
  result.picture = QImage(QString::fromStdString((outDir_ / "final.png").string()));
  return result;
}

QJsonObject ProbeRunner::SnapJson(const std::string& name) const {
  return ReadJson(outDir_ / (name + ".json"));
}

std::string ProbeRunner::FileBytes(const std::string& relative) const {
  std::ifstream in(runDir_ / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Strings(const QJsonObject& json, const char* key) {
  std::vector<std::string> out;
  for (const QJsonValue& v : json[key].toArray())
    out.push_back(v.toString().toStdString());
  return out;
}

std::vector<std::string> QueryCities(const QJsonObject& json) {
  std::vector<std::string> out;
  for (const QJsonValue& v : json["queries"].toArray()) {
    out.push_back(v.toObject()["city"].toString().toStdString());
  }
  return out;
}

QJsonArray PanelOps(const QJsonObject& json, const char* panel) {
  return json["panels"].toObject()[QString::fromUtf8(panel)].toArray();
}

std::vector<std::string> PanelTexts(const QJsonObject& json, const char* panel, int from) {
  std::vector<std::string> out;
  const QJsonArray ops = PanelOps(json, panel);
  // A start index at or past the end yields an empty list, and WriteAt operations with empty text
  // are skipped.
  for (int i = from; i < ops.size(); ++i) {
    const QJsonObject op = ops[i].toObject();
    if (op["op"].toString() == "WriteAt" && !op["text"].toString().isEmpty()) {
      out.push_back(op["text"].toString().toStdString());
    }
  }
  return out;
}

}  // namespace qc::test
