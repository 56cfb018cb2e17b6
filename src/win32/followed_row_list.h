#pragma once
// The rows of 画板_关注 as the standard list box the accessibility proxy reads: a list box of no
// size inside the panel's window, one item per row named after its city, which takes the
// keyboard's focus for the panel. Up, Down, Home and End move through the rows as a list box
// moves; Enter and Space choose the row as a press on it would; Tab leaves for the next control
// and Escape closes the window. The panel paints the mark of the focused row; this list paints
// nothing.

#include <windows.h>

#include <string>
#include <vector>

namespace qc::win32 {

// The list box's control identifier within the panel's window.
constexpr int kFollowedRowListId = 2;

class FollowedRowList {
 public:
  explicit FollowedRowList(HWND panel);
  ~FollowedRowList();
  FollowedRowList(const FollowedRowList&) = delete;
  FollowedRowList& operator=(const FollowedRowList&) = delete;

  HWND hwnd() const { return hwnd_; }
  // Takes the rows the panel shows now; the current row stays where it was, within the rows.
  void Refresh();
  // The row the keyboard is on, or -1; HasFocus() says whether its mark is to be shown.
  int CurrentRow() const;
  bool HasFocus() const { return GetFocus() == hwnd_; }
  // From the panel's window: a notification of the list box (LBN_...).
  void OnNotification(WORD code);
  // The list box's messages, through its subclass.
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void ChooseCurrentRow();

  HWND panel_;
  HWND hwnd_ = nullptr;
};

// The band of a row in the panel's client area: 28 pixels around its press point, as wide as
// the panel.
RECT FollowedRowBand(int index, int clientWidth);

}  // namespace qc::win32
