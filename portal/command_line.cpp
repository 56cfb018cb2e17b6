/*
 * Turns the portal's argument list into options and one of three outcomes: run, help or misuse.
 * Arguments are read left to right. Flags stand alone, the other options take the next argument as
 * their value, and an unknown name, a missing value or a bad value ends parsing at once with
 * Misuse. --help stops parsing before later arguments are checked. UsageText supplies the text
 * shown for help or misuse.
 */
#include "portal/command_line.h"

#include <charconv>

namespace qc::portal {
namespace {

// A whole number from 0 to 65535.
std::optional<int> ParseSmallNumber(std::string_view text) {
  // from_chars must consume the whole text, so "80x", " 80" and "" fail; an int overflow returns
  // an error too. "65536" parses but is out of range, so it also gives nullopt.
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 0 ||
      value > 65535)
    return std::nullopt;
  return value;
}

bool IsWebAddress(std::string_view url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

// A repeated option keeps its last value, since each occurrence overwrites the field.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine parsed;
  CommandLine& options = parsed.options;
  const auto misuse = [&parsed] {
    parsed.outcome = CommandLineOutcome::Misuse;
    return parsed;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    // Checked after the flags, so a flag may be the last argument, while a trailing value option,
    // or an unknown name there, is misuse.
    const bool hasValue = i + 1 < arguments.size();
    if (name == "--quiet") {
      options.quiet = true;
    } else if (name == "--faults") {
      options.faults = true;
    } else if (name == "--help") {
      parsed.outcome = CommandLineOutcome::Help;
      return parsed;
    } else if (!hasValue) {
      return misuse();
    } else if (name == "--port") {
      // ++i consumes the value so the loop skips it. The value is taken as it stands, so "--log
      // --quiet" logs to a file named "--quiet".
      std::optional<int> port = ParseSmallNumber(arguments[++i]);
      if (!port)
        return misuse();
      options.port = *port;
    } else if (name == "--log") {
      options.logPath = arguments[++i];
    } else if (name == "--icon-fault") {
      // Implies --faults, so it is also subject to the simulated-only check after the loop.
      options.iconFault = arguments[++i];
      options.faults = true;
    } else if (name == "--idle-exit") {
      std::optional<int> seconds = ParseSmallNumber(arguments[++i]);
      // Zero is refused here, though a zero port is accepted.
      if (!seconds || *seconds == 0)
        return misuse();
      options.idleExit = std::chrono::seconds(*seconds);
    } else if (name == "--source") {
      const std::string& source = arguments[++i];
      if (source == "simulated")
        options.source = SourceKind::Simulated;
      else if (source == "open-meteo")
        options.source = SourceKind::OpenMeteo;
      else
        return misuse();
    } else if (name == "--api-base") {
      options.apiBase = arguments[++i];
      if (!IsWebAddress(*options.apiBase))
        return misuse();
    } else if (name == "--cache-dir") {
      options.cacheFolder = arguments[++i];
    } else {
      return misuse();
    }
  }
  // The faults are the simulator's; real weather has none.
  if (options.faults && options.source != SourceKind::Simulated)
    return misuse();
  // The fault check runs after every argument, so --faults may come before or after --source. With
  // no --source, options.source keeps the value CommandLine starts with.
  parsed.outcome = CommandLineOutcome::Run;
  return parsed;
}

// The program name is put first so the text matches however the binary was started.
std::string UsageText(std::string_view program) {
  return "usage: " + std::string(program) +
         " [--source simulated|open-meteo] [--port N] [--quiet] [--log FILE]\n"
         "          [--faults] [--icon-fault NAME] [--api-base URL] [--cache-dir DIR]\n"
         "  --source S        simulated: the invented table (default); open-meteo: real\n"
         "                    weather from the public forecast service\n"
         "  --port N          listen on 127.0.0.1:N (default 8765; 0 picks a free port)\n"
         "  --quiet           do not print request lines\n"
         "  --log FILE        append every request head to FILE\n"
         "  --faults          serve the simulator's faults too (fault-slow, fault-stall, ...),\n"
         "                    for testing the program (simulated only, Linux only)\n"
         "  --icon-fault NAME answer every icon request with that icon fault, with --faults\n"
         "                    (fault-iconstall, fault-icondrip, ...)\n"
         "  --api-base URL    the forecast service (default https://api.open-meteo.com)\n"
         "  --cache-dir DIR   where fetched forecasts are kept (default\n"
         "                    $XDG_CACHE_HOME/qingchuang or ~/.cache/qingchuang on Linux,\n"
         "                    %LOCALAPPDATA%\\晴窗\\cache on Windows)\n";
}

}  // namespace qc::portal
