/*
 * Starts the Windows portal under Wine as a child process, with its output appended to a log file,
 * and lets a test poll until it listens on a loopback port or ends. The constructor spawns wine
 * with the caller's environment moved to a UTF-8 locale where needed. WaitUntilServing alternates
 * a TCP connect with a zero-length WaitForExit. WaitForExit reaps the child with a non-blocking
 * waitpid and keeps its exit code in exitCode_, so later calls return that code without waiting
 * again. Close asks Wine's taskkill to close the program by image name, not by pid, and the
 * destructor uses Close, then a 15-second wait, then SIGKILL.
 */
#include "e2e/windows_portal_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>
#include <thread>

extern char** environ;

namespace qc::test {
namespace {

using Clock = std::chrono::steady_clock;

// Runs a command to its end, its output dropped; false when it could not start.
bool RunQuietly(std::vector<std::string> command) {
  std::vector<char*> argv;
  for (std::string& argument : command)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawnp searches PATH for argv[0]; stdout and stderr both go to /dev/null.
  const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started)
    return false;
  int status = 0;
  // Reaping the child leaves no zombie. The status is never looked at, so true means only that the
  // command started.
  waitpid(pid, &status, 0);
  return true;
}

// The environment for Wine: Wine reads arguments through the Unix locale's character set, so a
// locale that is not UTF-8 (LANG=C) would mangle a Chinese folder name; it becomes C.UTF-8, as
// scripts/probe-windows does.
std::vector<std::string> WineEnvironment() {
  std::string locale;
  // The first non-empty of LC_ALL, LC_CTYPE and LANG decides, which is the order the C library
  // uses for the character set.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  // Only these two spellings count: "en_US.UTF-8" and "C.utf8" pass, while "zh_CN.GB18030" or no
  // locale at all ("") does not.
  const bool utf8 =
      locale.find("UTF-8") != std::string::npos || locale.find("utf8") != std::string::npos;
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // When the locale is not UTF-8, the old LC_ALL is dropped so the appended LC_ALL=C.UTF-8 is
    // the only one. LANG and LC_CTYPE can stay, since LC_ALL overrides them.
    if (utf8 || !std::string_view(*entry).starts_with("LC_ALL="))
      variables.push_back(*entry);
  }
  if (!utf8)
    variables.push_back("LC_ALL=C.UTF-8");
  return variables;
}

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

std::string WindowsPortalExe() {
  const char* exe = std::getenv("QC_WINDOWS_PORTAL");
  // An empty QC_WINDOWS_PORTAL counts as unset.
  return exe != nullptr && *exe != '\0' ? exe : QC_WINDOWS_PORTAL_EXE;
}

std::string WindowsPath(const std::filesystem::path& path) {
  // The path is made absolute before the slashes are turned, so "cache" under /tmp/run becomes
  // "Z:\tmp\run\cache".
  std::string windows = "Z:" + std::filesystem::absolute(path).string();
  for (char& c : windows) {
    if (c == '/')
      c = '\\';
  }
  return windows;
}

WindowsPortalProcess::WindowsPortalProcess(const std::vector<std::string>& arguments,
                                           std::filesystem::path log)
    : log_(std::move(log)) {
  std::vector<std::string> command = {"wine", WindowsPortalExe()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : command)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string logPath = log_.string();
  // O_APPEND with O_CREAT lets several starts share one log without truncating it. The dup2 that
  // follows runs after this open, so stderr lands in the same file.
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> variables = WineEnvironment();
  std::vector<char*> envp;
  for (std::string& variable : variables)
    envp.push_back(variable.data());
  envp.push_back(nullptr);
  // When the spawn fails, pid_ stays -1. WaitForExit then returns nullopt at once,
  // WaitUntilServing only polls the port, and the destructor does nothing.
  if (posix_spawnp(&pid_, "wine", &actions, nullptr, argv.data(), envp.data()) != 0)
    pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

WindowsPortalProcess::~WindowsPortalProcess() {
  // An exit code that was already collected means the pid has been reaped, and a reaped pid must
  // not be signalled or waited on again.
  if (pid_ < 0 || exitCode_)
    return;
  Close();
  if (!WaitForExit(std::chrono::seconds(15))) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

bool WindowsPortalProcess::WaitUntilServing(int port, std::chrono::seconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (Accepts(port))
      return true;
    // A zero timeout still checks once, because WaitForExit uses a do-while. A portal that ended
    // during start-up therefore fails here at once instead of after the whole timeout. Each round
    // costs about 150 ms.
    if (WaitForExit(std::chrono::seconds(0)))
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

std::optional<int> WindowsPortalProcess::WaitForExit(std::chrono::seconds timeout) {
  // A stored code is returned again without calling waitpid, since a child can be reaped only
  // once.
  if (exitCode_ || pid_ < 0)
    return exitCode_;
  const Clock::time_point deadline = Clock::now() + timeout;
  do {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // An end by signal rather than by exit is stored as -1.
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return exitCode_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (Clock::now() < deadline);
  return std::nullopt;
}

void WindowsPortalProcess::Close() {
  // This has no /F, so the program is asked to close, not forced. Matching by image name reaches
  // any copy of the portal running under the same Wine, not only this child.
  RunQuietly({"wine", "taskkill", "/IM", "qingchuang-portal.exe"});
}

std::string WindowsPortalProcess::Output() const {
  // A missing log gives an empty string.
  std::ifstream in(log_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace qc::test
