#pragma once
// The portal's command line, the same for the Linux and the Windows program: its options, their
// rules and the usage text. It turns UTF-8 arguments into values; it opens and starts nothing.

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
  std::optional<std::string> logPath;      // UTF-8
  std::optional<std::string> iconFault;    // a fault name, for the program to look up
  std::optional<std::string> apiBase;      // an http:// or https:// address
  std::optional<std::string> cacheFolder;  // UTF-8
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
