#pragma once
// 编辑框_搜索: the system's single-line EDIT control, so typing and the input method work as in
// any Windows program. Its text feeds the form state; Enter reaches OnSearchKeyPressed (a
// single-line box keeps Enter for itself), Escape closes the window, Tab moves the focus.

#include <windows.h>

#include "program/form_state.h"
#include "program/form_table.h"
#include "win32/handles.h"

namespace qc::win32 {

class SearchEdit {
 public:
  SearchEdit(const ControlSpec& spec, TextValue& value, HWND parent, UINT dpi);
  ~SearchEdit();
  SearchEdit(const SearchEdit&) = delete;
  SearchEdit& operator=(const SearchEdit&) = delete;
  HWND hwnd() const { return hwnd_; }
  // Moves the box to its place at the density, its font made for it.
  void ApplyDpi(UINT dpi);

  // EN_CHANGE: the text the user typed goes into the form state.
  void OnChanged();
  // WM_CTLCOLOREDIT: the box's colours.
  HBRUSH OnControlColour(HDC dc) const;
  // The EDIT's messages, through its subclass.
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void ShowText(const Text& text);
  void Place(UINT dpi);

  const ControlSpec& spec_;
  TextValue& value_;
  HWND hwnd_ = nullptr;
  UniqueFont font_;
  UniqueBrush background_;
  COLORREF textColour_;
  bool settingText_ = false;
};

}  // namespace qc::win32
