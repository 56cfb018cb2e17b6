/*
 * Reads the socket-activation variables and checks that they name this process and at least one
 * descriptor. Descriptor 3 is accepted only when it is a listening stream socket, and it is then
 * marked close-on-exec.
 */
#include "portal/server/listen_fds.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace qc::portal {
namespace {

constexpr int kFirstPassedFd = 3;

// Accepts only a whole non-negative decimal: null, empty, "12x" and "-1" all give nullopt.
std::optional<long> Number(const char* text) {
  if (text == nullptr || *text == '\0')
    return std::nullopt;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0)
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> PassedListeningSocket() {
  const std::optional<long> pid = Number(std::getenv("LISTEN_PID"));
  const std::optional<long> count = Number(std::getenv("LISTEN_FDS"));
  ::unsetenv("LISTEN_PID");
  ::unsetenv("LISTEN_FDS");
  ::unsetenv("LISTEN_FDNAMES");
  // The variables are already gone here, whatever the checks below decide.
  if (!pid || !count || *pid != static_cast<long>(::getpid()) || *count < 1)
    return std::nullopt;
  // Only a listening stream socket will do; anything else passed by mistake is left alone.
  int type = 0;
  int listening = 0;
  socklen_t length = sizeof type;
  if (::getsockopt(kFirstPassedFd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
    return std::nullopt;
  length = sizeof listening;
  if (::getsockopt(kFirstPassedFd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0 ||
      listening == 0)
    return std::nullopt;
  ::fcntl(kFirstPassedFd, F_SETFD, FD_CLOEXEC);
  return kFirstPassedFd;
}

}  // namespace qc::portal
