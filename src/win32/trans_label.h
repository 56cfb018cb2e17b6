#pragma once
// TransLabel: one line of text over whatever lies behind it, left-aligned and vertically
// centred. A CR or LF in the text never breaks the line.

#include <windows.h>

#include <optional>
#include <string>

#include "program/form_table.h"
#include "win32/handles.h"

namespace qc::win32 {

class TransLabel {
 public:
  TransLabel(const ControlSpec& spec, HWND parent, UINT dpi);
  HWND hwnd() const { return hwnd_; }
  // Moves the label to its place at the density, its font made for it.
  void ApplyDpi(UINT dpi);
  void SetText(std::wstring text);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;

 private:
  void OnPaint(HDC dc);

  const ControlSpec& spec_;
  std::wstring text_;
  UniqueFont font_;
};

// A font of the form at a density: the face (none lets the system choose), the character height
// in the form's pixels, the weight, in the Chinese character set. Without a spec, the system's
// default GUI font at that density.
UniqueFont CreateFormFont(const std::optional<FontSpec>& spec, UINT dpi);

}  // namespace qc::win32
