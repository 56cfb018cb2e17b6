#pragma once
// The Windows portal (qingchuang-portal.exe) run under Wine as a child of a Linux test: started
// with its own arguments, waited for until it serves or ends, and stopped the way the uninstaller
// stops it, by closing its hidden window. It uses the Wine prefix and display of its environment.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/free_port.h"

namespace qc::test {

// The .exe: QC_WINDOWS_PORTAL when set, else the windows preset's build.
std::string WindowsPortalExe();
// A path as the Windows program sees it (Wine's drive Z: is the Unix root).
std::string WindowsPath(const std::filesystem::path& path);

class WindowsPortalProcess {
 public:
  // Starts `wine EXE ARGUMENTS...`, its output going to `log`; does not wait.
  WindowsPortalProcess(const std::vector<std::string>& arguments, std::filesystem::path log);
  // Closes it, and kills it if it outlives that.
  ~WindowsPortalProcess();
  WindowsPortalProcess(const WindowsPortalProcess&) = delete;
  WindowsPortalProcess& operator=(const WindowsPortalProcess&) = delete;

  // Whether 127.0.0.1:port accepts connections before the time is up and while it runs.
  bool WaitUntilServing(int port, std::chrono::seconds timeout);
  // Its exit code once it has ended, or nullopt when it is still running after the time.
  std::optional<int> WaitForExit(std::chrono::seconds timeout);
  // Sends WM_CLOSE to its window (taskkill without /F, as the uninstaller's fallback does).
  void Close();
  std::string Output() const;  // what it wrote, for failure messages

 private:
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
  std::filesystem::path log_;
};

}  // namespace qc::test
