#pragma once
// A panel's persistent image and the painter that plays the panel's operations into it, one per
// platform: a QImage painted with QPainter on Linux (panel_canvas_qt.cpp), a 32-bit top-down DIB
// section painted with GDI on Windows (panel_canvas_gdi.cpp). DrawPanel normalises, clips and
// records each operation and then hands it here; the canvas only turns it into pixels. It
// records nothing and notifies nobody.
//
// Operations come in client coordinates. The image is kept in device pixels, which today are the
// client pixels; a device scale would be applied here and nowhere else.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "drawing/colour.h"
#include "drawing/decoded_picture.h"
#include "drawing/draw_panel.h"
#include "drawing/font_record.h"
#include "drawing/pixel_rows.h"

namespace qc {

// A rectangle of client pixels, right and bottom exclusive.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// Where layouts 0 and 2 put a picture of that size in a client of that size (layout 1 tiles
// from the corner). Layout 2 shrinks to fit with the aspect ratio kept, rounding half up, and
// centres; it never enlarges.
PixelRect PicturePlacement(PictureLayout layout, int pictureWidth, int pictureHeight,
                           int clientWidth, int clientHeight);

class PanelCanvas {
 public:
  // An image of width x height client pixels (none when either is 0; the caller bounds both),
  // holding the look's background colour and picture. Nothing is painted yet.
  PanelCanvas(int width, int height, const PanelLook& look);
  ~PanelCanvas();
  PanelCanvas(const PanelCanvas&) = delete;
  PanelCanvas& operator=(const PanelCanvas&) = delete;

  bool Empty() const;
  int Width() const;
  int Height() const;
  // The image's rows, for code that works on raw pixels and for the view that shows them.
  PixelRows Rows() const;

  // Fills rect (inside the client, not empty) with the background colour and the picture in its
  // layout. Tiles always start at the client's top-left corner.
  void PaintBackground(const PixelRect& rect);
  // A line with a pen of width pixels in colour, combined with the image by the draw mode
  // (0 to 15). Coordinates lie within +-2^27. The end point of a one-pixel line is not painted.
  void DrawLine(int x1, int y1, int x2, int y2, int width, Colour colour, int mode);

  // False where text cannot be drawn at all (Qt without its GUI application).
  bool CanWriteText() const;
  // The font WriteLines uses from now on: the record's, or the default GUI font for none.
  void SetFont(const std::optional<FontRecord>& font);
  // The height of one line of the font, in client pixels.
  int LineHeight();
  // Lines of text at the same x, each with its top-left corner at (x, top), turned about that
  // corner by the font's angle. A background of kNoColour leaves the cells transparent; any
  // other colour fills each line's cell first.
  struct TextLine {
    int top = 0;
    std::u16string text;
  };
  void WriteLines(int x, std::span<const TextLine> lines, Colour colour, Colour background);

  // The picture stretched into the rectangle, mirrored as asked. The rectangle overlaps the
  // client; its width and height are positive and may reach 2^31. Opaque pictures replace the
  // pixels, blended ones are drawn with their own transparency.
  void DrawPicture(const DecodedPicture& picture, std::int64_t left, std::int64_t top,
                   std::int64_t width, std::int64_t height, bool mirrorX, bool mirrorY);
  // The picture scaled smoothly into a rectangle of fractional pixels and blended by its alpha.
  // The caller has checked the rectangle is finite, not empty and not absurdly far out.
  void BlendPicture(const DecodedPicture& picture, float x, float y, float width, float height);

  struct State;
  State& state() { return *state_; }
  const State& state() const { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

}  // namespace qc
