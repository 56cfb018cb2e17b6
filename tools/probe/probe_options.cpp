#include "probe/probe_options.h"

#include <cstdlib>

namespace qc {

bool ParseProbeArguments(const std::vector<std::string>& args, ProbeOptions& options,
                         std::string& error) {
  const std::size_t count = args.size();
  for (std::size_t i = 1; i < count; ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& into) {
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
    } else if (arg == "--http-timeout") {
      std::string seconds;
      if (!value(seconds))
        break;
      char* end = nullptr;
      options.httpTimeoutSeconds = std::strtol(seconds.c_str(), &end, 10);
      if (seconds.empty() || *end != '\0' || options.httpTimeoutSeconds <= 0) {
        error = "--http-timeout wants a positive number of seconds";
        return false;
      }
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
  return true;
}

}  // namespace qc
