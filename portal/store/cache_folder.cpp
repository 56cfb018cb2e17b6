/*
 * Scans the cache folder once and removes write leftovers and entry files whose place key is
 * unknown. Paths are collected during the scan and deleted only after it ends.
 */
#include "portal/store/cache_folder.h"

#include <system_error>
#include <vector>

#include "portal/store/durable_file.h"
#include "portal/store/entry_file.h"

namespace qc::portal::store {

void TidyCacheFolder(const std::filesystem::path& folder, const std::set<std::string>& knownKeys) {
  std::error_code error;
  // Removal waits until the loop ends, because removing entries while a directory_iterator runs
  // leaves it unspecified whether it still visits them.
  std::vector<std::filesystem::path> doomed;
  // An error opening or advancing the folder ends the scan silently, and whatever was already
  // collected is still removed.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (IsWriteLeftover(name)) {
      doomed.push_back(it->path());
      continue;
    }
    const std::optional<std::string> key = KeyOfEntryFile(name);
    // Only names that are place keys ("pinyin_29.370_113.130") are the store's own files.
    if (key && !knownKeys.empty() && key->find('_') != std::string::npos &&
        knownKeys.count(*key) == 0 && it->is_regular_file(error))
      doomed.push_back(it->path());
  }
  for (const std::filesystem::path& path : doomed)
    std::filesystem::remove(path, error);
}

}  // namespace qc::portal::store
