#pragma once
// The portal's command line, the same for the Linux and the Windows program: its options, their
// rules and the usage text. It turns UTF-8 arguments into values; it opens and starts nothing.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qc::portal {

enum class SourceKind { Simulated, OpenMeteo };

struct CommandLine {
  SourceKind source = SourceKind::Simulated;
  int port = 8765;  // 0 picks a free port
  bool quiet = false;
  // The fault server instead of the product server: the simulator's faults, for testing the
  // client (simulated only, Linux only). --icon-fault implies it.
  bool faults = false;
  std::optional<std::string> logPath;      // UTF-8
  std::optional<std::string> iconFault;    // a fault name, for the program to look up
  std::optional<std::string> apiBase;      // an http:// or https:// address
  std::optional<std::string> cacheFolder;  // UTF-8
  // Started by socket activation, the portal ends after this long without a request; the
  // service manager starts it again with the next connection. Only tests shorten it (the option
  // --idle-exit SECONDS is not in the usage text).
  std::chrono::seconds idleExit{30 * 60};
};

enum class CommandLineOutcome { Run, Help, Misuse };

struct ParsedCommandLine {
  CommandLineOutcome outcome = CommandLineOutcome::Misuse;
  CommandLine options;
};

// The arguments after the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText(std::string_view program);

}  // namespace qc::portal
