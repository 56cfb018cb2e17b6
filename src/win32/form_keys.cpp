/*
 * Answers Escape and Tab for a focused control by acting on its top-level window.
 */
#include "win32/form_keys.h"

namespace qc::win32 {

bool AnswerFormKey(HWND control, WPARAM key) {
  HWND window = GetAncestor(control, GA_ROOT);
  switch (key) {
    case VK_ESCAPE:
      PostMessageW(window, WM_CLOSE, 0, 0);
      return true;
    case VK_TAB: {
      // Shift held searches backwards; when the control is the only tab stop, the focus stays
      // where it is.
      HWND next = GetNextDlgTabItem(window, control, GetKeyState(VK_SHIFT) < 0);
      if (next != nullptr && next != control)
        SetFocus(next);
      return true;
    }
  }
  return false;
}

}  // namespace qc::win32
