#pragma once
// The text of a forecast file in the cache folder: a first line with its kind, the time of the
// fetch and its detail, then the provider's raw answer. It reads and writes text only.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "portal/store/forecast_provider.h"

namespace qc::portal::store {

struct EntryText {
  std::chrono::system_clock::time_point fetched;
  Detail detail = Detail::Full;
  std::string_view raw;  // points into the text it was read from
};

std::string EntryFileText(std::chrono::system_clock::time_point fetched, Detail detail,
                          std::string_view raw);
// nullopt for text that is not such a file (files of the first version are full answers).
std::optional<EntryText> ReadEntryText(std::string_view text);

// The file name for a place's key and a detail: "KEY.json", "KEY.nearby.json".
std::string EntryFileName(std::string_view key, Detail detail);
// The key of such a file name, or nullopt for any other name.
std::optional<std::string> KeyOfEntryFile(std::string_view fileName);

}  // namespace qc::portal::store
