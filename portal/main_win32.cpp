// qingchuang-portal.exe: the weather portal on Windows, a program without a console window that
// the installer starts at logon with --source open-meteo. The options are the Linux program's
// (command_line.h) but for --faults and --icon-fault: the simulator's faults are Linux-only.
// Forecasts are kept in %LOCALAPPDATA%\晴窗\cache unless --cache-dir names another folder.
//
// One copy serves a port: a second start for the same port finds the named mutex held, or the
// port taken by another program, and ends at once without a word (exit code 0 and 3). It runs
// until its hidden window of class "QingchuangPortal" is closed (WM_CLOSE, which the uninstaller
// sends, as does taskkill without /F) or the session ends. When it has a standard output (started
// from a console or with redirected handles) it prints "listening on 127.0.0.1:PORT" and, unless
// --quiet, every request line, as the Linux program does.
#include <windows.h>
// The shell's headers need the types of windows.h.
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "portal/command_line.h"
#include "portal/page/record_pages.h"
#include "portal/server/portal_server.h"
#include "portal/sources/chosen_source.h"
#include "portal/utf8_wide.h"

namespace {

constexpr wchar_t kWindowClass[] = L"QingchuangPortal";
constexpr int kExitMisuse = 2;
constexpr int kExitPortTaken = 3;

// The arguments after the program's name, as UTF-8.
std::vector<std::string> Arguments() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> utf8;
  for (int i = 1; arguments != nullptr && i < count; ++i)
    utf8.push_back(qc::portal::Narrow(arguments[i]));
  LocalFree(arguments);
  return utf8;
}

// A program of the Windows subsystem usually has no standard handles; then nothing is written.
void Write(DWORD which, const std::string& bytes) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    return;
  DWORD written = 0;
  WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// %LOCALAPPDATA%\晴窗\cache; empty (memory only) when the system names no such folder.
std::filesystem::path DefaultCacheFolder() {
  wchar_t* local = nullptr;
  std::filesystem::path folder;
  if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local) == S_OK)
    folder = std::filesystem::path(local) / L"\u6674\u7A97" / L"cache";
  CoTaskMemFree(local);
  return folder;
}

LRESULT CALLBACK StopWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// The window that stops the portal when it is closed: never shown, found by its class.
HWND CreateStopWindow(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = StopWindowProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
  return CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"qingchuang-portal", WS_POPUP, 0, 0, 0, 0,
                         nullptr, nullptr, instance, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const qc::portal::ParsedCommandLine parsed = qc::portal::ParseCommandLine(Arguments());
  if (parsed.outcome == qc::portal::CommandLineOutcome::Help) {
    Write(STD_OUTPUT_HANDLE, qc::portal::UsageText("qingchuang-portal.exe"));
    return 0;
  }
  if (parsed.outcome != qc::portal::CommandLineOutcome::Run || parsed.options.faults) {
    Write(STD_ERROR_HANDLE, qc::portal::UsageText("qingchuang-portal.exe"));
    return kExitMisuse;
  }
  const qc::portal::CommandLine& command = parsed.options;

  // Held until the process ends. Port 0 is a new port every time, so it needs no guard.
  HANDLE serving = nullptr;
  if (command.port != 0) {
    const std::wstring name = L"Local\\qingchuang-portal-" + std::to_wstring(command.port);
    serving = CreateMutexW(nullptr, TRUE, name.c_str());
    if (serving != nullptr && GetLastError() == ERROR_ALREADY_EXISTS)
      return 0;
  }

  const std::filesystem::path cacheFolder =
      command.cacheFolder ? std::filesystem::path(qc::portal::Widen(*command.cacheFolder))
                          : DefaultCacheFolder();

  if (CreateStopWindow(instance) == nullptr)
    return 1;

  std::FILE* log = nullptr;
  if (command.logPath &&
      (log = _wfopen(qc::portal::Widen(*command.logPath).c_str(), L"ab")) == nullptr) {
    Write(STD_ERROR_HANDLE, "qingchuang-portal: cannot open " + *command.logPath + "\n");
    return 1;
  }
  std::mutex output;
  std::unique_lock startup(output);  // no request line before the "listening" line
  auto print = [&output, quiet = command.quiet, log](const qc::portal::LoggedRequest& request) {
    std::lock_guard lock(output);
    if (log != nullptr) {
      const std::string entry = qc::portal::LogEntry(request);
      std::fwrite(entry.data(), 1, entry.size(), log);
      std::fflush(log);
    }
    if (!quiet)
      Write(STD_OUTPUT_HANDLE, request.line + "\n");
  };

  int exitCode = 0;
  try {
    // The source fills records, the pages render each record once, the server sends them.
    const std::unique_ptr<qc::portal::CitySource> source =
        qc::portal::ChosenSource(command, cacheFolder);
    qc::portal::RecordPages rendered(*source);
    qc::portal::PortalOptions options{
        .port = command.port, .pages = rendered.AsCityPages(), .observer = print};
    std::unique_ptr<qc::portal::PortalServer> server;
    try {
      server = std::make_unique<qc::portal::PortalServer>(std::move(options));
    } catch (const std::runtime_error& error) {
      // Another program has the port: nothing to serve, and no one to tell.
      Write(STD_ERROR_HANDLE, std::string("qingchuang-portal: ") + error.what() + "\n");
      return kExitPortTaken;
    }
    Write(STD_OUTPUT_HANDLE, "listening on " + server->Host() + "\n");
    startup.unlock();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  } catch (const std::exception& error) {
    Write(STD_ERROR_HANDLE, std::string("qingchuang-portal: ") + error.what() + "\n");
    exitCode = 1;
  }
  if (startup.owns_lock())
    startup.unlock();
  if (log != nullptr)
    std::fclose(log);
  if (serving != nullptr)
    CloseHandle(serving);
  return exitCode;
}
