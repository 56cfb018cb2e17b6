/*
 * Makes the form's fonts at a screen density and the label window that draws one line of text in
 * such a font. A label keeps its text and font: SetText and ApplyDpi only store them and
 * invalidate or move the window. OnPaint copies the parent's background into an offscreen canvas,
 * draws the text over it and copies the whole result to the window at once. Hit tests answer
 * HTTRANSPARENT, so clicks go to what lies beneath.
 */
#include "win32/trans_label.h"

#include "win32/form_picture.h"
#include "win32/gbk_wide.h"
#include "win32/screen_density.h"
#include "win32/window_class.h"
#include "win32/window_painting.h"

namespace qc::win32 {
namespace {
constexpr wchar_t kClassName[] = L"QingchuangTransLabel";
}

UniqueFont CreateFormFont(const std::optional<FontSpec>& spec, UINT dpi) {
  LOGFONTW font{};
  if (!spec) {
    // The stock font is made for the system's density; a screen of another one gets it resized.
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    // With a system at 96 dpi, a stock height of -12 becomes MulDiv(-12, 144, 96) = -18 for a 144
    // dpi screen.
    font.lfHeight = MulDiv(font.lfHeight, int(dpi), int(SystemDpi()));
    font.lfWidth = MulDiv(font.lfWidth, int(dpi), int(SystemDpi()));
    return UniqueFont(CreateFontIndirectW(&font));
  }
  // A negative height asks for the character height, without the internal leading.
  font.lfHeight = -ToDevice(spec->pixelHeight, dpi);
  font.lfWeight = spec->bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = GB2312_CHARSET;
  const std::wstring face = WideFromUtf8(std::string(spec->face));
  // At most LF_FACESIZE - 1 characters and a terminator are copied, so a longer face name is cut
  // short.
  lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
  return UniqueFont(CreateFontIndirectW(&font));
}

TransLabel::TransLabel(const ControlSpec& spec, HWND parent, UINT dpi)
    : spec_(spec), font_(CreateFormFont(spec.font, dpi)) {
  RegisterWindowClassOnce(kClassName, WindowProcedureOf<TransLabel>,
                          LoadCursorW(nullptr, IDC_ARROW));
  const RECT place = DeviceRect(spec, dpi);
  CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, place.left,
                  place.top, place.right - place.left, place.bottom - place.top, parent, nullptr,
                  ModuleInstance(), this);
}

void TransLabel::ApplyDpi(UINT dpi) {
  // The font is replaced before the move, so the repaint the move asks for uses it.
  font_ = CreateFormFont(spec_.font, dpi);
  MoveToDeviceRect(hwnd_, DeviceRect(spec_, dpi));
}

void TransLabel::SetText(std::wstring text) {
  text_ = std::move(text);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT TransLabel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto painted = AnswerPainting(hwnd_, message, wParam, [this](HDC dc) { OnPaint(dc); }))
    return *painted;
  switch (message) {
    case WM_NCHITTEST:
      // A label takes no pointer input; what lies below it gets it.
      return HTTRANSPARENT;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void TransLabel::OnPaint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  OffscreenCanvas canvas(dc, client.right, client.bottom);
  PaintParentBackground(hwnd_, canvas.dc());
  // If CreateFontIndirectW failed, font_ is empty and the stock GUI font is used instead.
  HGDIOBJ font = font_ ? static_cast<HGDIOBJ>(font_.get()) : GetStockObject(DEFAULT_GUI_FONT);
  SelectScope selectFont(canvas.dc(), font);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), static_cast<COLORREF>(spec_.textColour));
  // DT_NOPREFIX shows an ampersand as itself instead of underlining the next character.
  DrawTextW(canvas.dc(), text_.c_str(), static_cast<int>(text_.size()), &client,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  BitBlt(dc, 0, 0, client.right, client.bottom, canvas.dc(), 0, 0, SRCCOPY);
}

}  // namespace qc::win32
