#include "win32/trans_label.h"

#include "win32/form_picture.h"
#include "win32/gbk_wide.h"
#include "win32/window_class.h"
#include "win32/window_painting.h"

namespace qc::win32 {
namespace {
constexpr wchar_t kClassName[] = L"QingchuangTransLabel";
}

UniqueFont CreateFormFont(const FontSpec& spec) {
  LOGFONTW font{};
  // A negative height asks for the character height, without the internal leading.
  font.lfHeight = -spec.pixelHeight;
  font.lfWeight = spec.bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = GB2312_CHARSET;
  const std::wstring face = WideFromUtf8(std::string(spec.face));
  lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
  return UniqueFont(CreateFontIndirectW(&font));
}

TransLabel::TransLabel(const ControlSpec& spec, HWND parent)
    : colour_(static_cast<COLORREF>(spec.textColour)) {
  if (spec.font)
    ownFont_ = CreateFormFont(*spec.font);
  RegisterWindowClassOnce(kClassName, WindowProcedureOf<TransLabel>,
                          LoadCursorW(nullptr, IDC_ARROW));
  CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, spec.left, spec.top,
                  spec.width, spec.height, parent, nullptr, ModuleInstance(), this);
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
  HGDIOBJ font = ownFont_ ? static_cast<HGDIOBJ>(ownFont_.get()) : GetStockObject(DEFAULT_GUI_FONT);
  SelectScope selectFont(canvas.dc(), font);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), colour_);
  DrawTextW(canvas.dc(), text_.c_str(), static_cast<int>(text_.size()), &client,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  BitBlt(dc, 0, 0, client.right, client.bottom, canvas.dc(), 0, 0, SRCCOPY);
}

}  // namespace qc::win32
