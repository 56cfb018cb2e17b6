#pragma once
// The Windows side of the drawing layer: what the Win32 window and the tests read. Everything
// else sees panels only through draw_panel.h.

#include <windows.h>

#include <optional>

#include "drawing/draw_panel.h"
#include "drawing/font_record.h"

namespace qc {

// The panel's persistent image: a 32-bit top-down DIB section of the client size, selected into
// a memory DC for the panel's life. A window repaints from it with
// BitBlt(paint, x, y, w, h, PanelDc(panel), 0, 0, SRCCOPY); nothing else may be selected into
// that DC. Both are null for an empty client.
HDC PanelDc(const DrawPanel& panel);
HBITMAP PanelBitmap(const DrawPanel& panel);

// The logical font a panel writes with for a record: the face in UTF-16, the character height
// at 96 dpi (the client's pixels) as a negative em height, 0 for the system's default height.
LOGFONTW LogFontOf(const FontRecord& record);

}  // namespace qc
