#include "win32/screen_density.h"

#include "win32/handles.h"

namespace qc::win32 {
namespace {

// The density functions of newer systems are looked up when first needed, so that the program
// still starts where they are missing: a function imported by name that the system lacks stops
// the program before it runs. The densities of windows and the metrics at a density came with
// Windows 10 (1607), the density of a monitor with Windows 8.1. Without them the program is
// system aware (the older setting of its manifest), as SetProcessDPIAware would make it, and
// the system's density holds everywhere.
template <typename Function>
Function Lookup(HMODULE module, const char* name) {
  if (module == nullptr)
    return nullptr;
  // By way of a function type of no parameters, which any function pointer converts to and
  // from without a warning.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

HMODULE User32() {
  return GetModuleHandleW(L"user32.dll");
}

// shcore.dll is loaded from the system's folder only, on the systems that have it.
HMODULE Shcore() {
  static const HMODULE shcore =
      LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return shcore;
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForSystemFunction = UINT(WINAPI*)();
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
// MONITOR_DPI_TYPE 0, the effective density, is the one asked for.
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// The density of the monitor a window is on, where the system tells it (Windows 8.1); 0
// elsewhere.
UINT MonitorDpi(HWND window) {
  static const auto getDpiForMonitor =
      Lookup<GetDpiForMonitorFunction>(Shcore(), "GetDpiForMonitor");
  UINT x = 0;
  UINT y = 0;
  if (getDpiForMonitor == nullptr ||
      FAILED(getDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), 0, &x, &y)))
    return 0;
  return y;
}

}  // namespace

UINT WindowDpi(HWND window) {
  static const auto getDpiForWindow = Lookup<GetDpiForWindowFunction>(User32(), "GetDpiForWindow");
  UINT dpi = 0;
  if (window != nullptr)
    dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : MonitorDpi(window);
  return dpi != 0 ? dpi : SystemDpi();
}

UINT SystemDpi() {
  static const auto getDpiForSystem = Lookup<GetDpiForSystemFunction>(User32(), "GetDpiForSystem");
  UINT dpi = 0;
  if (getDpiForSystem != nullptr) {
    dpi = getDpiForSystem();
  } else {
    const WindowDc screen(nullptr);
    dpi = screen.get() != nullptr ? static_cast<UINT>(GetDeviceCaps(screen.get(), LOGPIXELSY)) : 0;
  }
  return dpi != 0 ? dpi : kFormDpi;
}

int SystemMetricAt(int index, UINT dpi) {
  static const auto getSystemMetricsForDpi =
      Lookup<GetSystemMetricsForDpiFunction>(User32(), "GetSystemMetricsForDpi");
  if (getSystemMetricsForDpi != nullptr)
    return getSystemMetricsForDpi(index, dpi);
  // The system's metrics are those of its density.
  return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}

void AdjustFrameAt(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
  static const auto adjustWindowRectExForDpi =
      Lookup<AdjustWindowRectExForDpiFunction>(User32(), "AdjustWindowRectExForDpi");
  if (adjustWindowRectExForDpi != nullptr)
    adjustWindowRectExForDpi(&rect, style, FALSE, exStyle, dpi);
  else
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);  // the frame of the system's density
}

int ToForm(int device, UINT dpi) {
  const long long scaled = static_cast<long long>(device) * kFormDpi;
  const long long d = dpi == 0 ? kFormDpi : dpi;
  // Rounds towards minus infinity, so a pixel left of or above the origin stays outside.
  return static_cast<int>(scaled >= 0 ? scaled / d : -((-scaled + d - 1) / d));
}

RECT DeviceRect(const ControlSpec& spec, UINT dpi) {
  return RECT{ToDevice(spec.left, dpi), ToDevice(spec.top, dpi),
              ToDevice(spec.left + spec.width, dpi), ToDevice(spec.top + spec.height, dpi)};
}

void MoveToDeviceRect(HWND window, const RECT& place) {
  SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(window, nullptr, FALSE);
}

void FillFrame(HDC dc, const RECT& rect, int thickness, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  const RECT sides[] = {
      {rect.left, rect.top, rect.right, rect.top + thickness},
      {rect.left, rect.bottom - thickness, rect.right, rect.bottom},
      {rect.left, rect.top + thickness, rect.left + thickness, rect.bottom - thickness},
      {rect.right - thickness, rect.top + thickness, rect.right, rect.bottom - thickness},
  };
  for (const RECT& side : sides)
    FillRect(dc, &side, brush);
  DeleteObject(brush);
}

}  // namespace qc::win32
