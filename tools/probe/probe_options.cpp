/*
 * Parses the probe's UTF-8 argument list into ProbeOptions in one pass, starting from the second
 * argument. Options that take a value read the next argument through the value lambda, an unknown
 * argument starting with -- is an error, and every other argument is kept in order as an action.
 * After the loop the three required options are checked and both directories are made absolute.
 */
#include "probe/probe_options.h"

#include <cstdlib>
#include <filesystem>

namespace qc {
namespace {

// A positive whole number, or false.
bool ParsePositive(const std::string& text, long& value) {
  // strtol skips leading spaces and accepts a sign. The end check rejects trailing text such as
  // 5s, and the sign check rejects 0 and -3.
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value > 0;
}

std::string Absolute(const std::string& utf8) {
  std::error_code ignored;
  // The path goes in and out as char8_t so that its UTF-8 is not read through the narrow code
  // page. If absolute fails, the input is returned as given.
  const std::filesystem::path absolute = std::filesystem::absolute(
      std::filesystem::path(std::u8string(utf8.begin(), utf8.end())), ignored);
  const std::u8string text = absolute.u8string();
  return absolute.empty() ? utf8 : std::string(text.begin(), text.end());
}

}  // namespace

bool ParseProbeArguments(const std::vector<std::string>& args, ProbeOptions& options,
                         std::string& error) {
  const std::size_t count = args.size();
  for (std::size_t i = 1; i < count; ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& into) {
      // When the option is the last argument it has no value; the loop then ends, and only the
      // required-option check below can still fail.
      if (i + 1 >= count)
        return false;
      into = args[++i];
      return true;
    };
    if (arg == "--portal") {
      if (!value(options.portal))
        break;
    } else if (arg == "--run-dir") {
      if (!value(options.runDir))
        break;
    } else if (arg == "--out") {
      if (!value(options.outDir))
        break;
    } else if (arg == "--http-timeout" || arg == "--read-timeout-ms" ||
               arg == "--query-budget-ms" || arg == "--refresh-ms" || arg == "--input-quiet-ms") {
      std::string number;
      if (!value(number))
        break;
      long& into = arg == "--http-timeout"      ? options.httpTimeoutSeconds
                   : arg == "--read-timeout-ms" ? options.readTimeoutMilliseconds
                   : arg == "--query-budget-ms" ? options.queryBudgetMilliseconds
                   : arg == "--refresh-ms"      ? options.refreshMilliseconds
                                                : options.inputQuietMilliseconds;
      if (!ParsePositive(number, into)) {
        error = arg + " wants a positive whole number";
        return false;
      }
    } else if (arg == "--scale") {
      std::string scale;
      if (!value(scale))
        break;
      // Only these exact spellings pass, so 2.0 or 1.50 is an error.
      if (scale != "1" && scale != "1.5" && scale != "2") {
        error = "--scale wants 1, 1.5 or 2";
        return false;
      }
      options.scale = std::strtod(scale.c_str(), nullptr);
    } else if (arg.rfind("--", 0) == 0) {
      error = "unknown option " + arg;
      return false;
    } else {
      options.actions.push_back(arg);
    }
  }
  if (options.portal.empty() || options.runDir.empty() || options.outDir.empty()) {
    error = "--portal, --run-dir and --out are required";
    return false;
  }
  // Resolved before the run directory becomes the current one, which would change what a
  // relative path names.
  options.runDir = Absolute(options.runDir);
  options.outDir = Absolute(options.outDir);
  return true;
}

}  // namespace qc
