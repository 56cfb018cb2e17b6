#pragma once
// One window class per kind of window: a class registers once with a window procedure that
// finds the C++ object of the window and hands it the message. The object's HandleMessage only
// dispatches to small On... handlers. The system's own controls (EDIT, LISTBOX) are subclassed
// the same way. Both procedures tell the window's refresh of clicks and key presses.

#include <windows.h>

#include <commctrl.h>

#include "win32/window_input.h"

namespace qc::win32 {

HINSTANCE ModuleInstance();
void RegisterWindowClassOnce(const wchar_t* name, WNDPROC procedure, HCURSOR cursor,
                             HICON icon = nullptr, HICON smallIcon = nullptr);

// The window procedure of a class whose objects have `HWND hwnd_` and
// `LRESULT HandleMessage(UINT, WPARAM, LPARAM)`; the object is the creation parameter.
template <typename Window>
LRESULT CALLBACK WindowProcedureOf(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (self == nullptr)
    return DefWindowProcW(hwnd, message, wParam, lParam);
  NoteWindowInput(message);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

// The subclass procedure of a system control whose object has
// `LRESULT HandleMessage(UINT, WPARAM, LPARAM)`; the object is the subclass's reference data.
template <typename Control>
LRESULT CALLBACK SubclassProcedureOf(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR data) {
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, SubclassProcedureOf<Control>, id);
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }
  NoteWindowInput(message);
  return reinterpret_cast<Control*>(data)->HandleMessage(message, wParam, lParam);
}

}  // namespace qc::win32
