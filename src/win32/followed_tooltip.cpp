/*
 * Creates one common-controls tip window owned by the window and registers the panel as its only
 * tool, then replaces that tool's text on demand. The constructor and SetText build the same tool
 * description through ToolOf, so both address one tool by owner and panel handle.
 */
#include "win32/followed_tooltip.h"

#include <commctrl.h>

#include "win32/window_class.h"

namespace qc::win32 {
namespace {

TTTOOLINFOW ToolOf(HWND owner, HWND panel, std::wstring& text) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(panel);
  // Points into the caller's string, which is why SetText stores the new text in the member text_
  // first and builds the tool from it.
  tool.lpszText = text.data();
  return tool;
}

}  // namespace

FollowedTooltip::FollowedTooltip(HWND owner, HWND panel)
    : tip_(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, ModuleInstance(),
                           nullptr)),
      owner_(owner),
      panel_(panel) {
  // text_ is still empty here, so the tip shows nothing until SetText.
  TTTOOLINFOW tool = ToolOf(owner_, panel_, text_);
  SendMessageW(tip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void FollowedTooltip::SetText(const std::wstring& text) {
  text_ = text;
  TTTOOLINFOW tool = ToolOf(owner_, panel_, text_);
  SendMessageW(tip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace qc::win32
