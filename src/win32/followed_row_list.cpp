#include "win32/followed_row_list.h"

#include <commctrl.h>

#include <algorithm>

#include "followed/followed_rows.h"
#include "win32/form_keys.h"
#include "win32/gbk_wide.h"
#include "win32/handles.h"
#include "win32/window_class.h"

namespace qc::win32 {
namespace {
constexpr UINT_PTR kSubclassId = 1;
}

FollowedRowList::FollowedRowList(HWND panel) : panel_(panel) {
  // No size: the rows are seen in the panel's image, and the list only carries them and the
  // focus to assistive technology and the keyboard.
  hwnd_ = CreateWindowExW(
      0, L"LISTBOX", L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS, 0, 0,
      0, 0, panel, reinterpret_cast<HMENU>(kFollowedRowListId), ModuleInstance(), nullptr);
  SetWindowSubclass(hwnd_, SubclassProcedureOf<FollowedRowList>, kSubclassId,
                    reinterpret_cast<DWORD_PTR>(this));
  Refresh();
}

FollowedRowList::~FollowedRowList() {
  if (IsWindow(hwnd_))
    RemoveWindowSubclass(hwnd_, SubclassProcedureOf<FollowedRowList>, kSubclassId);
}

void FollowedRowList::Refresh() {
  const int current = CurrentRow();
  const std::vector<FollowedRow> rows = FollowedRows();
  SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
  for (const FollowedRow& row : rows) {
    const std::wstring name = WideFromGbk(row.name);
    SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  if (current >= 0 && !rows.empty())
    SendMessageW(hwnd_, LB_SETCURSEL, std::min<WPARAM>(current, rows.size() - 1), 0);
  SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
}

int FollowedRowList::CurrentRow() const {
  const LRESULT index = SendMessageW(hwnd_, LB_GETCURSEL, 0, 0);
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

void FollowedRowList::OnNotification(WORD code) {
  // Coming to the list, the keyboard starts on the first row.
  if (code == LBN_SETFOCUS && CurrentRow() < 0 && SendMessageW(hwnd_, LB_GETCOUNT, 0, 0) > 0)
    SendMessageW(hwnd_, LB_SETCURSEL, 0, 0);
  if (code == LBN_SETFOCUS || code == LBN_KILLFOCUS || code == LBN_SELCHANGE)
    InvalidateRect(panel_, nullptr, FALSE);
}

void FollowedRowList::ChooseCurrentRow() {
  const int index = CurrentRow();
  // The rows as the panel shows them at this moment, which the list mirrors.
  const std::vector<FollowedRow> rows = FollowedRows();
  if (index < 0 || index >= static_cast<int>(rows.size()))
    return;
  ChooseFollowedRow(rows[static_cast<std::size_t>(index)]);
}

LRESULT FollowedRowList::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (AnswerFormKey(hwnd_, wParam))
        return 0;
      if (wParam == VK_RETURN || wParam == VK_SPACE) {
        ChooseCurrentRow();
        return 0;
      }
      break;
    case WM_CHAR:
      // Typed letters do not jump between rows: only the keys above move and choose.
      return 0;
    case WM_PAINT: {
      // Nothing to show: the panel's image is the rows' picture.
      PaintScope paint(hwnd_);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
  }
  return DefSubclassProc(hwnd_, message, wParam, lParam);
}

RECT FollowedRowBand(int index, int clientWidth) {
  const std::vector<FollowedRow> rows = FollowedRows();
  if (index < 0 || index >= static_cast<int>(rows.size()))
    return {};
  const int y = rows[static_cast<std::size_t>(index)].y;
  return RECT{0, y - 14, clientWidth, y + 14};
}

}  // namespace qc::win32
