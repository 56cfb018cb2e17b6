#pragma once
// The texts a panel shows, as a screen reader reads them: every text written and not yet
// cleared away, in reading order. A text counts as shown while its top-left corner lies inside
// the client area and no later ClearRect has covered that corner. The corner, not the glyphs,
// decides, so the answer is the same whatever fonts the platform draws with.

#include <vector>

#include "primitives/text.h"

namespace qc {

class PanelTexts {
 public:
  void Written(int x, int y, const Text& text, int clientWidth, int clientHeight);
  // The rectangle as ClearRect normalised it: right and bottom exclusive.
  void Cleared(int left, int top, int right, int bottom);

  // Top to bottom, and left to right within a row; each text with its line breaks as spaces.
  std::vector<Text> InReadingOrder() const;
  // The texts in reading order, one a line.
  Text Description() const;

  struct Entry {
    int x, y;
    Text text;
  };
  // In reading order.
  std::vector<Entry> Entries() const;

 private:
  std::vector<Entry> entries_;  // in the order written
};

}  // namespace qc
