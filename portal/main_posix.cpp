// qingchuang-portal: the weather portal the program queries. With --source simulated (the default)
// it serves the invented table, for the demo, for trying the client by hand and for the tests; with
// --source open-meteo it serves real weather from the public forecast service. Prints
// "listening on 127.0.0.1:PORT", then every request line as it arrived (raw GBK bytes), until
// SIGINT or SIGTERM. With --log FILE it also appends every request head to FILE: the request line,
// each header as "Name: value", then an empty line, each line ended by LF and the file flushed
// before the answer goes out. --faults runs the simulator's fault server instead of the product
// server, for testing the client; --icon-fault makes its every icon request misbehave in one way.
// Started by systemd's socket activation, it serves the socket it is passed, and ends after half
// an hour without a request (systemd starts it again with the next connection).
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "portal/command_line.h"
#include "portal/page/record_pages.h"
#include "portal/server/listen_fds.h"
#include "portal/server/portal_server.h"
#include "portal/simulated/fault_server.h"
#include "portal/sources/chosen_source.h"

namespace {

using Clock = std::chrono::steady_clock;

// $XDG_CACHE_HOME/qingchuang, else ~/.cache/qingchuang; empty (memory only) without a home.
std::filesystem::path DefaultCacheFolder() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/')
    return std::filesystem::path(cache) / "qingchuang";
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    return std::filesystem::path(home) / ".cache" / "qingchuang";
  return {};
}

// Waits for a stop signal; with an idle time, also ends once that long has passed since
// `lastRequest` (nanoseconds of the steady clock).
void WaitForTheEnd(const sigset_t& stopSignals, std::optional<std::chrono::seconds> idle,
                   const std::atomic<Clock::rep>& lastRequest) {
  for (;;) {
    if (!idle) {
      int received = 0;
      sigwait(&stopSignals, &received);
      return;
    }
    const Clock::time_point last{Clock::duration(lastRequest.load())};
    const Clock::duration left = last + *idle - Clock::now();
    if (left <= Clock::duration::zero())
      return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const timespec wait{static_cast<std::time_t>(seconds.count()),
                        static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
    if (sigtimedwait(&stopSignals, nullptr, &wait) > 0)
      return;
  }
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
  const std::filesystem::path cacheFolder =
      command.cacheFolder ? std::filesystem::path(*command.cacheFolder) : DefaultCacheFolder();
  const bool quiet = command.quiet;
  const char* logPath = command.logPath ? command.logPath->c_str() : nullptr;

  // Block the stop signals before any thread starts, so they all inherit the mask and only
  // the wait below receives them.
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

  const std::optional<int> passed = qc::portal::PassedListeningSocket();
  std::atomic<Clock::rep> lastRequest{Clock::now().time_since_epoch().count()};
  // Held until the "listening" line is out, so that no request line can come before it.
  std::mutex output;
  std::unique_lock startup(output);
  auto print = [&output, &lastRequest, quiet, log](const qc::portal::LoggedRequest& request) {
    lastRequest = Clock::now().time_since_epoch().count();
    if (log == nullptr && quiet)
      return;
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
    // The source fills records, the pages render each record once, the server sends them.
    const std::unique_ptr<qc::portal::CitySource> source =
        qc::portal::ChosenSource(command, cacheFolder);
    qc::portal::RecordPages rendered(*source);
    qc::portal::CityPages pages = rendered.AsCityPages();
    std::unique_ptr<qc::portal::PortalServer> server;
    std::unique_ptr<qc::portal::FaultServer> faultServer;
    std::string host;
    if (command.faults) {
      if (passed)
        throw std::runtime_error("the fault server does not take a passed socket");
      faultServer = std::make_unique<qc::portal::FaultServer>(qc::portal::FaultServerOptions{
          .port = command.port, .observer = print, .pages = std::move(pages)});
      faultServer->SetIconFault(iconFault);
      host = faultServer->Host();
    } else {
      server = std::make_unique<qc::portal::PortalServer>(
          qc::portal::PortalOptions{.port = command.port,
                                    .listenFd = passed.value_or(-1),
                                    .pages = std::move(pages),
                                    .observer = print});
      host = server->Host();
    }
    std::printf("listening on %s\n", host.c_str());
    std::fflush(stdout);
    startup.unlock();
    WaitForTheEnd(stopSignals, passed ? std::optional(command.idleExit) : std::nullopt,
                  lastRequest);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qingchuang-portal: %s\n", error.what());
    return 1;
  }
  return 0;
}
