#include "followed/followed_rows.h"

#include "followed/followed_panel.h"
#include "followed/panel_pointer.h"
#include "program/form_state.h"
#include "query/nearby_section.h"

namespace qc {
namespace {

constexpr int kRowTextLeft = 10;
constexpr int kFirstNearbySlot = 7;

// The middle of the band a press on the slot's row must fall in, found through the press rule
// itself so the two can never disagree; 0 when no band serves the slot.
int PressRowOf(int slot, int panelHeight) {
  int first = -1, last = -1;
  for (int y = 0; y < panelHeight; ++y) {
    if (PressSlot(kRowTextLeft, y) == slot) {
      if (first < 0)
        first = y;
      last = y;
    }
  }
  return first < 0 ? 0 : (first + last) / 2;
}

const PanelTexts::Entry* TextAt(const std::vector<PanelTexts::Entry>& entries, int y) {
  for (const PanelTexts::Entry& entry : entries) {
    if (entry.x == kRowTextLeft && entry.y == y)
      return &entry;
  }
  return nullptr;
}

}  // namespace

std::vector<FollowedRow> FollowedRows() {
  const DrawPanel& panel = Form().followedPanel;
  const std::vector<PanelTexts::Entry> entries = panel.Texts().Entries();
  const int height = panel.Look().clientHeight;
  std::vector<FollowedRow> rows;
  auto add = [&](int textTop, int slot) {
    const PanelTexts::Entry* entry = TextAt(entries, textTop);
    const int y = PressRowOf(slot, height);
    if (entry != nullptr && y > 0)
      rows.push_back({entry->text, slot, kRowTextLeft, y});
  };
  for (int n = 1; n <= kMaxRecentRows; ++n)
    add(RecentRowTextTop(n), n);
  for (int k = 0; k < kMaxNearbyRows; ++k)
    add(NearbyRowTextTop(k), kFirstNearbySlot + k);
  return rows;
}

void ChooseFollowedRow(const FollowedRow& row) {
  OnFollowedPanelLeftDown(row.x, row.y);
}

}  // namespace qc
