#pragma once
// The keys every control that takes the focus answers alike, since the window has no dialog
// manager: Escape closes the window (no control takes it for itself), Tab and Shift+Tab move the
// focus along the form's tab stops.

#include <windows.h>

namespace qc::win32 {

// True when the key of a WM_KEYDOWN to the control is one of these, and has been answered.
bool AnswerFormKey(HWND control, WPARAM key);

}  // namespace qc::win32
