#pragma once
// The Qt side of the drawing layer: what the panel view in app/ and the probe read. Everything
// else sees panels only through draw_panel.h.

#include <QFont>
#include <QImage>

#include <optional>

#include "drawing/draw_panel.h"
#include "drawing/font_record.h"

namespace qc {

// The panel's persistent image: Format_RGB32, of the client size (null for an empty client).
const QImage& PanelPixels(const DrawPanel& panel);

// The font a panel writes with for a record, or the default GUI font for none.
QFont QtFontOf(const std::optional<FontRecord>& record);
// The system's default GUI font: a sans face with Chinese coverage, 12 pixels.
QFont DefaultGuiFont();

}  // namespace qc
