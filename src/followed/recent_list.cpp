#include "followed/recent_list.h"

#include <vector>

#include "followed/config_file.h"
#include "followed/followed_panel.h"
#include "primitives/profile.h"
#include "primitives/text_array.h"
#include "program/globals.h"

namespace qc {
namespace {

ProfileEntry Recent(int key, const Text& city) {
  return {kRecentSection, IntToText(key), city};
}

// Reads the list and writes it back with the city, all under the lock, so that the list after
// two copies of the program is the list one after the other would have left. The new list is
// made in memory and the file replaced once: a program killed at any moment leaves the old list
// or the new one, never a count beyond the names or a city in two rows.
void RewriteRecentList(const Text& city) {
  const ConfigLock lock;
  TextArray names(kMaxRecentCities);
  const int count = RecentCount();
  for (int i = 1; i <= count; ++i) {
    const Text listed = ReadProfileText(ConfigPath(), kRecentSection, IntToText(i));
    // A city another copy listed since this one started is known, as it would be to a copy
    // started after it. In a single copy every listed name is in the set already.
    FollowedSet.Add(listed);
    names.Set(i, TrimSpaces(listed));
  }

  std::vector<ProfileEntry> changes;
  const bool isNew = FollowedSet.Add(city);
  if (isNew && count < kMaxRecentCities) {
    changes.push_back({kCountSection, kCountKey, IntToText(count + 1)});
    changes.push_back(Recent(count + 1, city));
  } else if (isNew) {
    for (int i = 1; i <= kMaxRecentCities - 1; ++i)
      changes.push_back(Recent(i + 1, names.Get(i)));
    changes.push_back(Recent(1, city));
  } else {
    // Known in this run: move it to the front, the others keep their order behind it. A city
    // that dropped out of a full list pushes the sixth name onto key 7, above the count.
    int next = 2;
    for (int i = 1; i <= count; ++i) {
      if (names.Get(i) != city)
        changes.push_back(Recent(next++, names.Get(i)));
    }
    changes.push_back(Recent(1, city));
  }
  WriteProfileTexts(ConfigPath(), changes);
}

}  // namespace

void RecordRecentCity(const Text& city) {
  // A page without a usable title gives no name; storing an empty recent city would put a
  // blank row in the list and a blank start-up query. A name the file cannot hold (a line break
  // from a hostile title) is not recorded either, not even as known to this run.
  if (city.empty() || !IsStorableProfileValue(city)) {
    RefreshFollowedPanel(RefreshMode::Rows);
    return;
  }
  RewriteRecentList(city);
  RefreshFollowedPanel(RefreshMode::Rows);
}

}  // namespace qc
