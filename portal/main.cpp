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

#include "portal/openmeteo/open_meteo_source.h"
#include "portal/server/listen_fds.h"
#include "portal/server/portal_server.h"

namespace {

void Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--source simulated|open-meteo] [--port N] [--quiet] [--log FILE]\n"
               "          [--icon-fault NAME] [--api-base URL] [--cache-dir DIR]\n"
               "  --source S        simulated: the invented table (default); open-meteo: real\n"
               "                    weather from the public forecast service\n"
               "  --port N          listen on 127.0.0.1:N (default 8765; 0 picks a free port)\n"
               "  --quiet           do not print request lines\n"
               "  --log FILE        append every request head to FILE\n"
               "  --icon-fault NAME answer every icon request with that icon fault "
               "(simulated only: fault-iconstall, fault-icondrip, ...)\n"
               "  --api-base URL    the forecast service (default https://api.open-meteo.com)\n"
               "  --cache-dir DIR   where fetched forecasts are kept (default\n"
               "                    $XDG_CACHE_HOME/qingchuang or ~/.cache/qingchuang)\n",
               program);
}

std::optional<int> ParsePort(const char* text) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 65535)
    return std::nullopt;
  return static_cast<int>(value);
}

// $XDG_CACHE_HOME/qingchuang, else ~/.cache/qingchuang; empty (memory only) without a home.
std::filesystem::path DefaultCacheFolder() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/')
    return std::filesystem::path(cache) / "qingchuang";
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    return std::filesystem::path(home) / ".cache" / "qingchuang";
  return {};
}

bool IsWebAddress(std::string_view url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8765;
  bool quiet = false;
  const char* logPath = nullptr;
  std::optional<qc::portal::IconFault> iconFault;
  std::string source = "simulated";
  qc::portal::openmeteo::SourceOptions real;
  bool cacheFolderGiven = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      std::optional<int> parsed = ParsePort(argv[++i]);
      if (!parsed) {
        Usage(argv[0]);
        return 2;
      }
      port = *parsed;
    } else if (std::strcmp(argv[i], "--quiet") == 0) {
      quiet = true;
    } else if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
      logPath = argv[++i];
    } else if (std::strcmp(argv[i], "--icon-fault") == 0 && i + 1 < argc) {
      iconFault = qc::portal::IconFaultNamed(argv[++i]);
      if (!iconFault) {
        Usage(argv[0]);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--source") == 0 && i + 1 < argc) {
      source = argv[++i];
      if (source != "simulated" && source != "open-meteo") {
        Usage(argv[0]);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--api-base") == 0 && i + 1 < argc) {
      real.apiBase = argv[++i];
      if (!IsWebAddress(real.apiBase)) {
        Usage(argv[0]);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--cache-dir") == 0 && i + 1 < argc) {
      real.cacheFolder = argv[++i];
      cacheFolderGiven = true;
    } else {
      Usage(argv[0]);
      return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
    }
  }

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
      std::string head = request.line + "\n";
      for (const auto& [name, value] : request.headers)
        head += name + ": " + value + "\n";
      head += "\n";
      std::fwrite(head.data(), 1, head.size(), log);
      std::fflush(log);
    }
    if (quiet)
      return;
    std::fwrite(request.line.data(), 1, request.line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  if (source == "open-meteo" && iconFault) {
    std::fprintf(stderr, "qingchuang-portal: --icon-fault belongs to the simulated source\n");
    return 2;
  }
  if (!cacheFolderGiven)
    real.cacheFolder = DefaultCacheFolder();
  try {
    qc::portal::PortalOptions options{.port = port, .observer = print};
    if (std::optional<int> passed = qc::portal::PassedListeningSocket())
      options.listenFd = *passed;
    std::unique_ptr<qc::portal::openmeteo::OpenMeteoSource> weather;
    if (source == "open-meteo") {
      weather = std::make_unique<qc::portal::openmeteo::OpenMeteoSource>(real);
      options.faults = false;
      options.pages = [&weather](const std::string& gbkCity) { return weather->Page(gbkCity); };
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
