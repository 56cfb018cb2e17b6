// qingchuang-portal: the weather portal the program queries. With --source simulated (the default)
// it serves the invented table, for the demo, for trying the client by hand and for the tests; with
// --source open-meteo it serves real weather from the public forecast service. Prints
// "listening on 127.0.0.1:PORT", then every request line as it arrived (raw GBK bytes), until
// SIGINT or SIGTERM. With --log FILE it also appends every request head to FILE: the request line,
// each header as "Name: value", then an empty line, each line ended by LF and the file flushed
// before the answer goes out. --icon-fault makes every icon request of the simulator misbehave in
// one way. Started by systemd's socket activation, it serves the socket it is passed.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "portal/command_line.h"
#include "portal/openmeteo/forecast_request.h"
#include "portal/page/record_pages.h"
#include "portal/server/listen_fds.h"
#include "portal/server/portal_server.h"
#include "portal/sources/open_meteo_source.h"

namespace {

// $XDG_CACHE_HOME/qingchuang, else ~/.cache/qingchuang; empty (memory only) without a home.
std::filesystem::path DefaultCacheFolder() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/')
    return std::filesystem::path(cache) / "qingchuang";
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    return std::filesystem::path(home) / ".cache" / "qingchuang";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const qc::portal::ParsedCommandLine parsed =
      qc::portal::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  std::optional<qc::portal::IconFault> iconFault;
  if (parsed.outcome == qc::portal::CommandLineOutcome::Run && parsed.options.iconFault)
    iconFault = qc::portal::IconFaultNamed(*parsed.options.iconFault);
  if (parsed.outcome != qc::portal::CommandLineOutcome::Run ||
      (parsed.options.iconFault && !iconFault)) {
    std::fputs(qc::portal::UsageText(argv[0]).c_str(), stderr);
    return parsed.outcome == qc::portal::CommandLineOutcome::Help ? 0 : 2;
  }
  const qc::portal::CommandLine& command = parsed.options;
  const std::string apiBase =
      command.apiBase ? *command.apiBase : std::string(qc::portal::openmeteo::kDefaultApiBase);
  const std::filesystem::path cacheFolder =
      command.cacheFolder ? std::filesystem::path(*command.cacheFolder) : DefaultCacheFolder();
  const bool quiet = command.quiet;
  const char* logPath = command.logPath ? command.logPath->c_str() : nullptr;

  // Block the stop signals before any thread starts, so they all inherit the mask and only
  // sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  std::FILE* log = nullptr;
  if (logPath != nullptr && (log = std::fopen(logPath, "ab")) == nullptr) {
    std::fprintf(stderr, "qingchuang-portal: cannot open %s\n", logPath);
    return 1;
  }

  // Held until the "listening" line is out, so that no request line can come before it.
  std::mutex output;
  std::unique_lock startup(output);
  auto print = [&output, quiet, log](const qc::portal::LoggedRequest& request) {
    std::lock_guard lock(output);
    if (log != nullptr) {
      const std::string head = qc::portal::LogEntry(request);
      std::fwrite(head.data(), 1, head.size(), log);
      std::fflush(log);
    }
    if (quiet)
      return;
    std::fwrite(request.line.data(), 1, request.line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  try {
    qc::portal::PortalOptions options{.port = command.port, .observer = print};
    if (std::optional<int> passed = qc::portal::PassedListeningSocket())
      options.listenFd = *passed;
    std::unique_ptr<qc::portal::CitySource> weather;
    std::unique_ptr<qc::portal::RecordPages> pages;
    if (command.source == qc::portal::SourceKind::OpenMeteo) {
      weather = qc::portal::MakeOpenMeteoSource(apiBase, cacheFolder);
      pages = std::make_unique<qc::portal::RecordPages>(*weather);
      options.faults = false;
      options.pages = [&pages](const std::string& gbkCity) -> std::optional<std::string> {
        std::shared_ptr<const std::string> page = pages->Page(gbkCity);
        return page ? std::optional<std::string>(*page) : std::nullopt;
      };
    }
    qc::portal::PortalServer server(std::move(options));
    server.SetIconFault(iconFault);
    std::printf("listening on %s\n", server.Host().c_str());
    std::fflush(stdout);
    startup.unlock();
    int received = 0;
    sigwait(&stopSignals, &received);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qingchuang-portal: %s\n", error.what());
    return 1;
  }
  return 0;
}
