#pragma once
// A drawing panel's window: paints the panel's persistent image, with the panel's border as
// the system's edge around it. On 画板_关注 it shows the hand pointer and hands the pointer's
// moves and left presses, in client coordinates, to the panel's handlers.

#include <windows.h>

#include "drawing/draw_panel.h"
#include "program/form_table.h"

namespace qc::win32 {

enum class PointerEvents { Ignored, Followed };

class PanelWindow {
 public:
  PanelWindow(const ControlSpec& spec, DrawPanel& panel, PointerEvents pointer, HWND parent);
  ~PanelWindow();
  PanelWindow(const PanelWindow&) = delete;
  PanelWindow& operator=(const PanelWindow&) = delete;
  HWND hwnd() const { return hwnd_; }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;

 private:
  void OnPaint(HDC dc);
  bool OnSetCursor();

  DrawPanel& panel_;
  PointerEvents pointer_;
  Pointer shape_;
};

}  // namespace qc::win32
