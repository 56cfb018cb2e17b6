/*
 * Loads the icon into PanelImage, from the query's in-memory picture when one is held under the
 * path, otherwise from its file.
 */
#include "query/panel_icon.h"

#include "program/globals.h"
#include "query/fetched_icons.h"

namespace qc {

void DrawPanelIcon(const Text& path, float x, float y, float size) {
  if (!PanelImage || !PanelSurface)
    return;
  if (const DecodedPicture* unstored = UnstoredIcon(path))
    PanelImage->LoadFromPicture(path, *unstored);
  else
    PanelImage->LoadFromFile(path);
  PanelSurface->DrawImageRect(*PanelImage, x, y, size, size);
}

}  // namespace qc
