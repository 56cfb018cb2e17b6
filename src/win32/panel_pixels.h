#pragma once
// Copies a drawing panel's persistent image into a client area. The image is made at the
// area's density and copied pixel for pixel; one that could not be (a panel whose operations
// were not all kept) is scaled smoothly to the area instead.

#include <windows.h>

#include "drawing/draw_panel.h"

namespace qc::win32 {

void PaintPanelPixels(HDC dc, const DrawPanel& panel, const RECT& client);

}  // namespace qc::win32
