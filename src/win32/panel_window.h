#pragma once
// A drawing panel's window: paints the panel's persistent image, with the panel's border as
// the system's edge around it. On 画板_关注 it shows the hand pointer and hands the pointer's
// moves and left presses, in client coordinates, to the panel's handlers.
//
// What a screen reader learns of the panel goes through the standard accessibility proxy of
// plain windows: the window's text is the panel's heading (never painted), a static child of
// no size holds the texts the panel shows, in reading order, one a line, and on 画板_关注 a list
// box of no size holds its rows and takes the keyboard (followed_row_list.h). Both are brought
// up to date once the program is done changing the panel, not at every operation.

#include <windows.h>

#include <memory>
#include <string_view>

#include "drawing/draw_panel.h"
#include "program/form_table.h"

namespace qc::win32 {

class FollowedRowList;

enum class PointerEvents { Ignored, Followed };

// The description child's control identifier within the panel's window.
constexpr int kPanelDescriptionId = 1;

class PanelWindow {
 public:
  // heading: UTF-8, the panel's accessible name.
  PanelWindow(const ControlSpec& spec, DrawPanel& panel, std::string_view heading,
              PointerEvents pointer, HWND parent);
  ~PanelWindow();
  PanelWindow(const PanelWindow&) = delete;
  PanelWindow& operator=(const PanelWindow&) = delete;
  HWND hwnd() const { return hwnd_; }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;

 private:
  void OnPaint(HDC dc);
  bool OnSetCursor();
  void OnPanelChanged();
  void UpdateExposure();

  DrawPanel& panel_;
  PointerEvents pointer_;
  Pointer shape_;
  HWND description_ = nullptr;
  std::unique_ptr<FollowedRowList> rows_;
  bool exposurePending_ = false;
};

}  // namespace qc::win32
