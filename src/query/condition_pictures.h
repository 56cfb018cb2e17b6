#pragma once
// The day and night pictures of the built-in strip for one condition word. A word of
// ConditionList keeps the list's own pair; any other word gets the strip's picture of the same
// weather (snow, sleet, fog, haze, sand, dust, heavy rain), and only a word naming no weather the
// strip knows falls back to the sun and the moon. It does not split "转" texts (RowIconsOf does).

#include "primitives/text.h"

namespace qc {

struct StripPair {
  int day = 0;
  int night = 1;
};

StripPair ConditionPictures(const Text& condition);

}  // namespace qc
