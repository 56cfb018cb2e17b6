#pragma once
// Tidies the cache folder when the store starts: temporary files a crashed write left behind, and
// forecast files of places that are no longer asked about. Other files are left alone: the
// folder may be one a person chose.

#include <filesystem>
#include <set>
#include <string>

namespace qc::portal::store {

// Removes write leftovers and, when `knownKeys` is not empty, the forecast files whose key is not
// in it. Errors are ignored: a file that cannot go now is tried at the next start.
void TidyCacheFolder(const std::filesystem::path& folder, const std::set<std::string>& knownKeys);

}  // namespace qc::portal::store
