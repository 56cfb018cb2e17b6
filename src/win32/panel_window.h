#pragma once
// A drawing panel's window: paints the panel's persistent image, with the panel's border as a
// shallow sunken edge around it, outside the client area. The image is kept at the density of
// the window's screen, and painted anew when that changes. On 画板_关注 it shows the hand
// pointer and hands the pointer's moves and left presses, in the form's client coordinates, to
// the panel's handlers.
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
              PointerEvents pointer, HWND parent, UINT dpi);
  ~PanelWindow();
  PanelWindow(const PanelWindow&) = delete;
  PanelWindow& operator=(const PanelWindow&) = delete;
  HWND hwnd() const { return hwnd_; }
  // Moves the panel to its place at the density and draws its image there.
  void ApplyDpi(UINT dpi);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;

 private:
  RECT Place() const;
  void OnPaint(HDC dc);
  void OnPaintEdge();
  bool OnSetCursor();
  void OnPanelChanged();
  void UpdateExposure();

  const ControlSpec& spec_;
  DrawPanel& panel_;
  UINT dpi_;
  int edge_;  // the edge's width in device pixels
  PointerEvents pointer_;
  Pointer shape_;
  HWND description_ = nullptr;
  std::unique_ptr<FollowedRowList> rows_;
  bool exposurePending_ = false;
};

}  // namespace qc::win32
