/*
 * Calls OnWindowInput for key-downs, for mouse presses and double-clicks in the client area, and
 * for presses in the non-client area; releases, moves and all other messages are ignored.
 */
#include "win32/window_input.h"

#include "program/window_refresh.h"

namespace qc::win32 {

void NoteWindowInput(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCXBUTTONDOWN:
      OnWindowInput();
      break;
    default:
      break;
  }
}

}  // namespace qc::win32
