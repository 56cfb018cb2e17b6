// The fonts panels write with on Windows: a record as a logical font; without one the stock
// default GUI font (panel_canvas_gdi.cpp).
#include <algorithm>
#include <climits>

#include "drawing/draw_panel_gdi.h"
#include "drawing/gbk_to_unicode.h"

namespace qc {
namespace {

// The client's pixels are 96 to the inch; a device scale is the canvas's business.
constexpr int kClientDpi = 96;
// Far beyond any panel; it keeps a hostile record from making the rasteriser draw glyphs of
// absurd size.
constexpr int kMaxPixelHeight = 1024;

}  // namespace

LOGFONTW LogFontOf(const FontRecord& record) {
  LOGFONTW font{};
  // The character height is the em height, which GDI takes as a negative height.
  font.lfHeight = -std::min(CharacterHeight(record, kClientDpi), kMaxPixelHeight);
  font.lfEscapement = record.angle;
  font.lfOrientation = record.angle;
  font.lfWeight = record.bold != 0 ? FW_BOLD : FW_DONTCARE;
  font.lfItalic = record.italic != 0;
  font.lfUnderline = record.underline != 0;
  font.lfStrikeOut = record.strikeOut != 0;
  // Character set, precision and quality stay the system's; the face is what the record names.
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  const std::u16string face = GbkToUtf16(EffectiveFace(record));
  const std::size_t length = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
  std::copy_n(face.begin(), length, font.lfFaceName);
  font.lfFaceName[length] = L'\0';
  return font;
}

}  // namespace qc
