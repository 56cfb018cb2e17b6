#pragma once
// Copies a drawing panel's persistent image to a DC at the client area's origin.

#include <windows.h>

#include "drawing/draw_panel.h"

namespace qc::win32 {

void PaintPanelPixels(HDC dc, const DrawPanel& panel);

}  // namespace qc::win32
