#pragma once
// The rows of 画板_关注 as a list a screen reader and the keyboard can use: every recent and
// nearby row the panel shows, named after its city as it is shown, with a point where a press
// chooses the row. Choosing a row is a press there, with all its effects.

#include <vector>

#include "primitives/text.h"

namespace qc {

struct FollowedRow {
  Text name;  // GBK, as the row shows it
  int slot;   // of CitySlots
  int x, y;   // a point of the panel's client area that a press maps to the row
};

// In the panel's order: the recent rows, then the nearby rows.
std::vector<FollowedRow> FollowedRows();
void ChooseFollowedRow(const FollowedRow& row);

}  // namespace qc
