// qingchuang-forecast-stand-in: the tests' stand-in for the public forecast service as a program,
// for trying the portal's real source by hand and for the Windows portal's tests under Wine.
// Prints "listening on 127.0.0.1:PORT" and serves until SIGINT or SIGTERM. The mode may be changed
// while it runs by writing its name into the --mode-file, which is read before every answer;
// --winter makes every place 15 degrees colder (snow in the north).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "support/forecast_stand_in.h"

int main(int argc, char** argv) {
  int port = 0;
  const char* modeFile = nullptr;
  bool winter = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--mode-file") == 0 && i + 1 < argc) {
      modeFile = argv[++i];
    } else if (std::strcmp(argv[i], "--winter") == 0) {
      winter = true;
    } else {
      std::fprintf(stderr, "usage: %s [--port N] [--mode-file FILE] [--winter]\n", argv[0]);
      return 2;
    }
  }
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  qc::test::ForecastStandIn standIn(port);
  if (modeFile != nullptr)
    standIn.SetModeFile(modeFile);
  standIn.SetWinter(winter);
  std::printf("listening on 127.0.0.1:%d\n", standIn.Port());
  std::fflush(stdout);
  int received = 0;
  sigwait(&stopSignals, &received);
  return 0;
}
