#include "win32/search_edit.h"

#include <commctrl.h>

#include "program/search_entry.h"
#include "win32/form_keys.h"
#include "win32/gbk_wide.h"
#include "win32/screen_density.h"
#include "win32/trans_label.h"
#include "win32/window_class.h"

namespace qc::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr FontSpec kFallbackFont{"", 21, false};

UniqueFont BoxFont(const ControlSpec& spec, UINT dpi) {
  return CreateFormFont(spec.font ? spec.font : std::optional<FontSpec>(kFallbackFont), dpi);
}

// The height of one line of text in the font, as an EDIT control lays it out.
int LineHeight(HWND window, HFONT font) {
  WindowDc dc(window);
  SelectScope select(dc.get(), font);
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(dc.get(), &metrics))
    return 0;
  return metrics.tmHeight;
}

}  // namespace

SearchEdit::SearchEdit(const ControlSpec& spec, TextValue& value, HWND parent, UINT dpi)
    : spec_(spec),
      value_(value),
      font_(BoxFont(spec, dpi)),
      background_(CreateSolidBrush(static_cast<COLORREF>(spec.background))),
      textColour_(static_cast<COLORREF>(spec.textColour)) {
  const DWORD tabStop = spec.tabStop ? WS_TABSTOP : 0;
  hwnd_ = CreateWindowExW(
      0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | tabStop | ES_LEFT | ES_AUTOHSCROLL,
      spec.left, spec.top, spec.width, spec.height, parent, nullptr, ModuleInstance(), nullptr);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  Place(dpi);
  SetWindowSubclass(hwnd_, SubclassProcedureOf<SearchEdit>, kSubclassId,
                    reinterpret_cast<DWORD_PTR>(this));
  ShowText(value_.Get());
  value_.SetChangedCallback([this](const Text& text) { ShowText(text); });
}

SearchEdit::~SearchEdit() {
  value_.SetChangedCallback(nullptr);
  if (IsWindow(hwnd_))
    RemoveWindowSubclass(hwnd_, SubclassProcedureOf<SearchEdit>, kSubclassId);
}

void SearchEdit::ApplyDpi(UINT dpi) {
  UniqueFont font = BoxFont(spec_, dpi);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
  font_ = std::move(font);
  Place(dpi);
}

void SearchEdit::Place(UINT dpi) {
  // A single-line EDIT draws its line at the top; the box shows it vertically centred, so the
  // control is one line high in the middle of its place. Above and below it the white inside of
  // the frame picture shows, as the box's own white would.
  RECT place = DeviceRect(spec_, dpi);
  const int height = place.bottom - place.top;
  const int line = LineHeight(hwnd_, font_.get());
  if (line > 0 && line < height) {
    place.top += (height - line) / 2;
    place.bottom = place.top + line;
  }
  MoveToDeviceRect(hwnd_, place);
}

void SearchEdit::ShowText(const Text& text) {
  settingText_ = true;
  const std::wstring wide = WideFromGbk(text);
  SetWindowTextW(hwnd_, wide.c_str());
  // The caret goes after the text, so typing goes on from its end.
  const auto end = static_cast<WPARAM>(wide.size());
  SendMessageW(hwnd_, EM_SETSEL, end, static_cast<LPARAM>(end));
  settingText_ = false;
}

void SearchEdit::OnChanged() {
  if (settingText_)
    return;
  const int length = GetWindowTextLengthW(hwnd_);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, text.data(), length + 1)));
  value_.SetFromView(GbkFromWide(text));
}

HBRUSH SearchEdit::OnControlColour(HDC dc) const {
  SetTextColor(dc, textColour_);
  SetBkColor(dc, RGB(0xFF, 0xFF, 0xFF));
  return background_.get();
}

LRESULT SearchEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (AnswerFormKey(hwnd_, wParam))
        return 0;
      switch (wParam) {
        case VK_RETURN:
          OnSearchKeyPressed(kEnterKey);
          return 0;
        default: {
          const LRESULT result = DefSubclassProc(hwnd_, message, wParam, lParam);
          OnSearchKeyPressed(static_cast<int>(wParam));
          return result;
        }
      }
    case WM_CHAR:
      // Enter, Escape and Tab were handled as keys; the box must not also beep at them.
      if (wParam == L'\r' || wParam == L'\n' || wParam == 27 || wParam == L'\t')
        return 0;
      break;
  }
  return DefSubclassProc(hwnd_, message, wParam, lParam);
}

}  // namespace qc::win32
