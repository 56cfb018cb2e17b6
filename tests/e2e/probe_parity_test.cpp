// The Linux and the Windows window show the same thing: for every city of the simulator, the
// same actions give byte-identical final.json from the Qt probe and from the Win32 probe (run
// under Wine through scripts/probe-windows). Both write their JSON from the same form state and
// operation record, so any difference is a difference in behaviour: the client size, the
// caption, a text that crossed a code page differently, an operation one window drew and the
// other did not. Run by `scripts/test windows`.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "e2e/probe_runner.h"
#include "portal/simulated/city_table.h"

namespace qc::test {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first line where the two texts differ, with its neighbours, for the failure message.
std::string FirstDifference(const std::string& linux, const std::string& windows) {
  std::istringstream a(linux);
  std::istringstream b(windows);
  std::string lineA;
  std::string lineB;
  int number = 0;
  while (true) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    ++number;
    if (!moreA && !moreB)
      return "no line differs";
    if (lineA != lineB || moreA != moreB) {
      return "line " + std::to_string(number) + ":\n  Qt:    " + (moreA ? lineA : "(end)") +
             "\n  Win32: " + (moreB ? lineB : "(end)");
    }
  }
}

std::string WindowsProbeCommand() {
  const char* command = std::getenv("QC_WINDOWS_PROBE");
  return command != nullptr && *command != '\0' ? command : QC_WINDOWS_PROBE_COMMAND;
}

class ProbeParity : public ::testing::TestWithParam<std::string> {};

TEST_P(ProbeParity, SameFinalJsonOnBothWindows) {
  const std::string& city = GetParam();
  // A search, a press on the first nearby row, a hover over its icons and a typed letter: every
  // kind of action, each of which changes what the JSON holds.
  const std::vector<std::string> actions = {"type=" + city, "key=enter", "press=50,220",
                                            "move=160,220", "key=a"};
  ProbeRunner qt(QtProbeCommand());
  ProbeRunner win32(WindowsProbeCommand());
  const ProbeResult fromQt = qt.Run(actions);
  const ProbeResult fromWin32 = win32.Run(actions);
  ASSERT_EQ(fromQt.exitCode, 0);
  ASSERT_EQ(fromWin32.exitCode, 0) << "the Windows probe did not run: " << WindowsProbeCommand();
  const std::string a = ReadFile(qt.OutDir() / "final.json");
  const std::string b = ReadFile(win32.OutDir() / "final.json");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b) << FirstDifference(a, b);
  EXPECT_EQ(ReadFile(qt.OutDir() / "exit.json"), ReadFile(win32.OutDir() / "exit.json"));
  // The files the program wrote in its folder are the same bytes too.
  EXPECT_EQ(qt.FileBytes("Configuration.ini"), win32.FileBytes("Configuration.ini"));
}

std::vector<std::string> CityNames() {
  std::vector<std::string> names;
  for (const portal::CityRecord& city : portal::Cities())
    names.push_back(city.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(SimulatorCities, ProbeParity, ::testing::ValuesIn(CityNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return "city" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace qc::test
