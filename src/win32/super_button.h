#pragma once
// SuperBtn: a flat picture button. Its picture's transparent colour lets the banner behind it
// show through; the border line shows while the pointer is on it, and the picture moves by a
// pixel while it is held down. A click (or Space while it has the focus) runs its action.

#include <windows.h>

#include <functional>

#include "program/form_table.h"
#include "win32/form_picture.h"

namespace qc::win32 {

class SuperBtn {
 public:
  SuperBtn(const ControlSpec& spec, HWND parent, UINT dpi, std::function<void()> onClick);
  HWND hwnd() const { return hwnd_; }
  // Moves the button to its place at the density and shows its picture there.
  void ApplyDpi(UINT dpi);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;

 private:
  void OnPaint(HDC dc);
  void OnMouseMove();
  void OnLeftUp(int x, int y);
  void Click();

  const ControlSpec& spec_;
  FormPicture picture_;
  UINT dpi_;
  std::function<void()> onClick_;
  bool hover_ = false;
  bool pressed_ = false;
};

}  // namespace qc::win32
