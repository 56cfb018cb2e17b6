#pragma once
// What a panel's canvas was asked to paint, kept so that the panel can be painted again at
// another device scale (a window moved to a screen of another pixel ratio) with the same
// result, sharp at the new scale. A clear forgets every earlier step it covers wholly, so a
// panel that the program clears and redraws keeps a short log however long it runs. It paints
// nothing itself; the panel replays it into a fresh canvas.

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "drawing/decoded_picture.h"
#include "drawing/font_record.h"
#include "drawing/panel_canvas.h"

namespace qc {

struct BackgroundStep {
  PixelRect rect;
};
struct LineStep {
  int x1, y1, x2, y2, width;
  Colour colour;
  int mode;
};
struct TextStep {
  std::optional<FontRecord> font;
  int x;
  std::vector<PanelCanvas::TextLine> lines;
  Colour colour, background;
};
struct PictureStep {
  DecodedPicture picture;
  std::int64_t left, top, width, height;
  bool mirrorX, mirrorY;
};
struct BlendStep {
  DecodedPicture picture;
  float x, y, width, height;
};
using ReplayStep = std::variant<BackgroundStep, LineStep, TextStep, PictureStep, BlendStep>;

class PanelReplay {
 public:
  // Steps come in the order they were painted, with the client pixels they may touch (clipped
  // to the client; a text that may reach anywhere gives the whole client).
  void Add(ReplayStep step, const PixelRect& bounds, int clientWidth, int clientHeight);
  // False once the log overflowed: it then cannot rebuild the panel until a clear of the whole
  // client starts it afresh.
  bool Complete() const { return complete_; }
  void PlayInto(PanelCanvas& canvas, const std::optional<FontRecord>& currentFont) const;
  std::size_t Size() const { return steps_.size(); }

 private:
  struct Entry {
    ReplayStep step;
    PixelRect bounds;
  };
  std::vector<Entry> steps_;
  bool complete_ = true;
};

}  // namespace qc
