#pragma once
// The one tooltip of 画板_关注, from the common controls: a standard tip (not a balloon) shown
// whenever the pointer rests on the panel, active window or not, with "&" shown literally. The
// tool is the panel's window and subclasses it, so the tip sees the panel's pointer messages.
// An empty text shows no tip.

#include <windows.h>

#include <string>

#include "win32/handles.h"

namespace qc::win32 {

class FollowedTooltip {
 public:
  FollowedTooltip(HWND owner, HWND panel);
  void SetText(const std::wstring& text);
  // The system destroys an owned window with its owner: the tip's handle is let go, so that
  // nothing destroys it a second time, when the handle may name another window.
  void OwnerDestroyed() { tip_.release(); }
  HWND hwnd() const { return tip_.get(); }

 private:
  UniqueWindow tip_;
  HWND owner_;
  HWND panel_;
  std::wstring text_;
};

}  // namespace qc::win32
