#pragma once
// TransLabel: one line of text over whatever lies behind it, left-aligned and vertically
// centred. A CR or LF in the text never breaks the line.

#include <windows.h>

#include <string>

#include "program/form_table.h"
#include "win32/handles.h"

namespace qc::win32 {

class TransLabel {
 public:
  TransLabel(const ControlSpec& spec, HWND parent);
  HWND hwnd() const { return hwnd_; }
  void SetText(std::wstring text);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;

 private:
  void OnPaint(HDC dc);

  std::wstring text_;
  UniqueFont ownFont_;  // none: the default GUI font
  COLORREF colour_;
};

// A font of the form: the face (none lets the system choose), the character height in pixels,
// the weight, in the Chinese character set.
UniqueFont CreateFormFont(const FontSpec& spec);

}  // namespace qc::win32
