/*
 * Registers a window class for the executable's module once: a later call with an already
 * registered name returns early, so callers may register before every window they create.
 */
#include "win32/window_class.h"

namespace qc::win32 {

HINSTANCE ModuleInstance() {
  // A null name gives the executable's own module handle.
  return GetModuleHandleW(nullptr);
}

void RegisterWindowClassOnce(const wchar_t* name, WNDPROC procedure, HCURSOR cursor, HICON icon,
                             HICON smallIcon) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(ModuleInstance(), name, &existing))
    return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = ModuleInstance();
  windowClass.hCursor = cursor;
  windowClass.hIcon = icon;
  windowClass.hIconSm = smallIcon;
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

}  // namespace qc::win32
