#pragma once
// PicBox: a picture box of the form, showing its one picture in its display mode over the
// button face. It also carries the controls placed on it (the search box and the buttons on
// the banner), so it passes their notifications on to the main window.

#include <windows.h>

#include "program/form_table.h"
#include "win32/form_picture.h"

namespace qc::win32 {

class PicBox {
 public:
  PicBox(const ControlSpec& spec, HWND parent, UINT dpi);
  HWND hwnd() const { return hwnd_; }
  // Moves the box to its place at the density and shows its picture there.
  void ApplyDpi(UINT dpi);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;

 private:
  void OnPaint(HDC dc);

  const ControlSpec& spec_;
  FormPicture picture_;
  UINT dpi_;
};

}  // namespace qc::win32
