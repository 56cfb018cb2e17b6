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
  PicBox(const ControlSpec& spec, HWND parent);
  HWND hwnd() const { return hwnd_; }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;

 private:
  void OnPaint(HDC dc);

  FormPicture picture_;
  PictureMode mode_;
};

}  // namespace qc::win32
