#include "portal/places/place_lookup.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "portal/places/query_text.h"

namespace qc::portal::places {
namespace {

// What a qualifier before a name stands for: a province (湖南, 北京, 台湾) or a prefecture
// (岳阳, 长春), which a place must lie in.
struct Qualifier {
  bool isProvince;
  std::string_view province;
  std::string_view prefecture;  // empty for a province
};

bool Satisfies(const Place& place, const Qualifier& qualifier) {
  if (qualifier.isProvince)
    return place.province == qualifier.province;
  return place.prefecture == qualifier.prefecture && place.province == qualifier.province;
}

// The order in which namesakes are meant, as a key that sorts the meant one first: the higher
// level; then, among county-level places, a district or county of a municipality or of a
// provincial capital before one elsewhere (people mean Beijing's 通州, not Nantong's); then
// the larger population, of the place, else of its city (both 城关区 lie in capitals, and
// GeoNames counts neither); then the earlier row.
using Rank = std::tuple<PlaceLevel, bool, std::int64_t, std::int64_t, const Place*>;

struct IndexEntry {
  std::string key;
  Rank rank;
  const Place* place;
};

struct QualifierEntry {
  std::string key;
  Qualifier qualifier;
};

struct Index {
  std::vector<IndexEntry> names;           // sorted by key, then rank
  std::vector<QualifierEntry> qualifiers;  // sorted by key
  std::size_t longestQualifier = 0;        // in bytes
};

bool IsCity(const Place& place) {
  return place.level != PlaceLevel::CountySeat;
}

// A municipality or special region is a city that is its own province.
bool IsOwnProvince(const Place& place) {
  return IsCity(place) && place.shortName == place.province;
}

std::vector<IndexEntry> NameEntries() {
  // The city each county-level place belongs to: its prefecture, else (a district of a
  // municipality, a county under a province) the municipality, if any.
  std::map<std::pair<std::string_view, std::string_view>, const Place*> cities;
  for (const Place& place : Places()) {
    if (IsCity(place))
      cities.emplace(std::pair{place.province, place.shortName}, &place);
  }
  std::vector<IndexEntry> entries;
  for (const Place& place : Places()) {
    const Place* city = nullptr;
    if (!IsCity(place)) {
      const std::string_view parent = place.prefecture.empty() ? place.province : place.prefecture;
      const auto found = cities.find({place.province, parent});
      if (found != cities.end())
        city = found->second;
    }
    // Municipalities, special regions and provincial capitals are all ProvinceSeat or above.
    const bool central = city != nullptr && city->level <= PlaceLevel::ProvinceSeat;
    const Rank rank{place.level, !central, -std::int64_t{place.population},
                    city != nullptr ? -std::int64_t{city->population} : 0, &place};
    for (std::string_view key : {place.name, place.shortName, place.pinyin})
      entries.push_back({std::string(key), rank, &place});
  }
  std::sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) {
    return std::tie(a.key, a.rank) < std::tie(b.key, b.rank);
  });
  // The same place under the same key twice (索县's name is its short name) is one entry.
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const IndexEntry& a, const IndexEntry& b) {
                              return a.key == b.key && a.place == b.place;
                            }),
                entries.end());
  return entries;
}

std::vector<QualifierEntry> QualifierEntries() {
  std::vector<QualifierEntry> entries;
  // Provinces by their short name and the official forms of it (湖南省, 北京市, 广西壮族自治区).
  static constexpr std::string_view kProvinceSuffixes[] = {
      "", "省", "市", "自治区", "壮族自治区", "回族自治区", "维吾尔自治区", "特别行政区"};
  std::vector<std::string_view> provinces;
  for (const Place& place : Places())
    provinces.push_back(place.province);
  std::sort(provinces.begin(), provinces.end());
  provinces.erase(std::unique(provinces.begin(), provinces.end()), provinces.end());
  for (std::string_view province : provinces) {
    for (std::string_view suffix : kProvinceSuffixes)
      entries.push_back({std::string(province) + std::string(suffix), {true, province, {}}});
  }
  // Cities by name, short name and pinyin: a municipality stands for its province.
  for (const Place& place : Places()) {
    if (!IsCity(place))
      continue;
    const Qualifier qualifier = IsOwnProvince(place)
                                    ? Qualifier{true, place.province, {}}
                                    : Qualifier{false, place.province, place.shortName};
    for (std::string_view key : {place.name, place.shortName, place.pinyin})
      entries.push_back({std::string(key), qualifier});
  }
  const auto fields = [](const QualifierEntry& e) {
    return std::tie(e.key, e.qualifier.isProvince, e.qualifier.province, e.qualifier.prefecture);
  };
  std::sort(entries.begin(), entries.end(), [&](const QualifierEntry& a, const QualifierEntry& b) {
    return fields(a) < fields(b);
  });
  // 北京 is a province and a municipality: one qualifier.
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [&](const QualifierEntry& a, const QualifierEntry& b) {
                              return fields(a) == fields(b);
                            }),
                entries.end());
  return entries;
}

Index BuildIndex() {
  Index index;
  index.names = NameEntries();
  index.qualifiers = QualifierEntries();
  for (const QualifierEntry& entry : index.qualifiers)
    index.longestQualifier = std::max(index.longestQualifier, entry.key.size());
  return index;
}

const Index& TheIndex() {
  // Built on first use; C++ makes this initialisation thread-safe.
  static const Index index = BuildIndex();
  return index;
}

// Orders index entries against a bare key, for std::equal_range.
struct ByKey {
  template <typename Entry>
  bool operator()(const Entry& entry, std::string_view key) const {
    return std::string_view(entry.key) < key;
  }
  template <typename Entry>
  bool operator()(std::string_view key, const Entry& entry) const {
    return key < std::string_view(entry.key);
  }
};

struct Found {
  const Place* place = nullptr;
  const Rank* rank = nullptr;

  void Offer(const Found& other) {
    if (other.place != nullptr && (place == nullptr || *other.rank < *rank))
      *this = other;
  }
};

bool IsLeadingBlank(std::string_view text, std::size_t* length) {
  if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    *length = 1;
    return true;
  }
  if (text.starts_with("\xE3\x80\x80")) {
    *length = 3;
    return true;
  }
  return false;
}

// The highest-ranked place named `text` that lies in every qualifier of `within`; failing an
// exact name, `text` is read as qualifier + rest, at most `depth` qualifiers deep (湖南岳阳平江).
// The qualifier is bounded by the longest one the index holds, so the work is bounded too.
Found Resolve(std::string_view text, std::vector<Qualifier>& within, int depth) {
  const Index& index = TheIndex();
  Found best;
  const auto range = std::equal_range(index.names.begin(), index.names.end(), text, ByKey{});
  for (auto it = range.first; it != range.second; ++it) {
    const bool fits = std::all_of(within.begin(), within.end(),
                                  [&](const Qualifier& q) { return Satisfies(*it->place, q); });
    if (fits)
      return {it->place, &it->rank};
  }
  if (depth == 0 || text.size() < 2)
    return best;
  const std::size_t limit = std::min(text.size() - 1, index.longestQualifier);
  for (std::size_t split = 1; split <= limit && split < text.size(); ++split) {
    if ((static_cast<unsigned char>(text[split]) & 0xC0) == 0x80)
      continue;  // inside a character
    const std::string_view prefix = text.substr(0, split);
    std::string_view rest = text.substr(split);
    std::size_t blank = 0;
    while (IsLeadingBlank(rest, &blank))
      rest.remove_prefix(blank);
    if (rest.empty())
      continue;
    const auto qualifiers =
        std::equal_range(index.qualifiers.begin(), index.qualifiers.end(), prefix, ByKey{});
    for (auto it = qualifiers.first; it != qualifiers.second; ++it) {
      within.push_back(it->qualifier);
      best.Offer(Resolve(rest, within, depth - 1));
      within.pop_back();
    }
  }
  return best;
}

}  // namespace

const Place* FindPlace(std::string_view utf8Name) {
  const std::optional<std::string> key = NormalizedQuery(utf8Name);
  if (!key)
    return nullptr;
  std::vector<Qualifier> within;
  return Resolve(*key, within, 2).place;
}

std::string QueryName(const Place& place) {
  const std::string_view qualifier = place.prefecture.empty() ? place.province : place.prefecture;
  const std::string candidates[] = {
      std::string(place.shortName),
      std::string(place.name),
      std::string(qualifier) + std::string(place.shortName),
      std::string(qualifier) + std::string(place.name),
      std::string(place.province) + std::string(qualifier) + std::string(place.name),
  };
  for (const std::string& candidate : candidates) {
    if (FindPlace(candidate) == &place)
      return candidate;
  }
  // Only a place missing from the table ends here; its full name is still the best guess.
  return std::string(place.name);
}

}  // namespace qc::portal::places
