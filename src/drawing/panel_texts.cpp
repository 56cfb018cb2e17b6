#include "drawing/panel_texts.h"

#include <algorithm>
#include <cstddef>

namespace qc {
namespace {

// Far beyond anything the program writes; a hostile page cannot grow the list without bound
// when it writes but never clears.
constexpr std::size_t kMaxEntries = 4096;

Text OneLine(const Text& text) {
  Text line = text;
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

}  // namespace

void PanelTexts::Written(int x, int y, const Text& text, int clientWidth, int clientHeight) {
  if (text.empty() || x < 0 || y < 0 || x >= clientWidth || y >= clientHeight)
    return;
  // Written again at the same corner, a text replaces the one it covers.
  std::erase_if(entries_, [&](const Entry& e) { return e.x == x && e.y == y; });
  if (entries_.size() >= kMaxEntries)
    entries_.erase(entries_.begin());
  entries_.push_back({x, y, OneLine(text)});
}

void PanelTexts::Cleared(int left, int top, int right, int bottom) {
  std::erase_if(entries_, [&](const Entry& e) {
    return e.x >= left && e.x < right && e.y >= top && e.y < bottom;
  });
}

std::vector<PanelTexts::Entry> PanelTexts::Entries() const {
  std::vector<Entry> sorted = entries_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  return sorted;
}

std::vector<Text> PanelTexts::InReadingOrder() const {
  std::vector<Text> texts;
  for (const Entry& entry : Entries())
    texts.push_back(entry.text);
  return texts;
}

Text PanelTexts::Description() const {
  Text description;
  for (const Text& text : InReadingOrder()) {
    if (!description.empty())
      description += '\n';
    description += text;
  }
  return description;
}

}  // namespace qc
