#include "portal/places/place_lookup.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "portal/places/query_text.h"

namespace qc::portal::places {
namespace {

// Which of two places a shared name means: the higher level, then the larger population,
// then the earlier row, so that the answer never depends on how the index was sorted.
bool Outranks(const Place* a, const Place* b) {
  if (a->level != b->level)
    return a->level < b->level;
  if (a->population != b->population)
    return a->population > b->population;
  return std::less<const Place*>{}(a, b);
}

struct IndexEntry {
  std::string key;
  const Place* place;
};

// Every form FindPlace accepts, ASCII already lower-case (the pinyin is stored that way).
std::vector<std::string> KeysOf(const Place& place) {
  std::vector<std::string> keys{std::string(place.name), std::string(place.shortName),
                                std::string(place.pinyin)};
  // A county is told from its namesakes by its prefecture; a place without one (a city, a
  // district of a municipality, a county under the province) by its province.
  const std::string_view qualifier = place.prefecture.empty() ? place.province : place.prefecture;
  keys.push_back(std::string(qualifier) + std::string(place.name));
  keys.push_back(std::string(qualifier) + std::string(place.shortName));
  return keys;
}

// Sorted by key, one entry per key: the place that key means.
std::vector<IndexEntry> BuildIndex() {
  std::vector<IndexEntry> entries;
  for (const Place& place : Places()) {
    for (std::string& key : KeysOf(place))
      entries.push_back({std::move(key), &place});
  }
  std::sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) {
    if (a.key != b.key)
      return a.key < b.key;
    return Outranks(a.place, b.place);
  });
  const auto duplicates =
      std::unique(entries.begin(), entries.end(),
                  [](const IndexEntry& a, const IndexEntry& b) { return a.key == b.key; });
  entries.erase(duplicates, entries.end());
  return entries;
}

const std::vector<IndexEntry>& Index() {
  // Built on first use; C++ makes this initialisation thread-safe.
  static const std::vector<IndexEntry> index = BuildIndex();
  return index;
}

}  // namespace

const Place* FindPlace(std::string_view utf8Name) {
  const std::optional<std::string> key = NormalizedQuery(utf8Name);
  if (!key)
    return nullptr;
  const auto& index = Index();
  const auto found = std::lower_bound(
      index.begin(), index.end(), *key,
      [](const IndexEntry& entry, const std::string& wanted) { return entry.key < wanted; });
  if (found == index.end() || found->key != *key)
    return nullptr;
  return found->place;
}

std::string QueryName(const Place& place) {
  const std::string_view qualifier = place.prefecture.empty() ? place.province : place.prefecture;
  const std::string candidates[] = {
      std::string(place.shortName),
      std::string(place.name),
      std::string(qualifier) + std::string(place.shortName),
      std::string(qualifier) + std::string(place.name),
  };
  for (const std::string& candidate : candidates) {
    if (FindPlace(candidate) == &place)
      return candidate;
  }
  // Only a place missing from the table ends here; its full name is still the best guess.
  return std::string(place.name);
}

}  // namespace qc::portal::places
