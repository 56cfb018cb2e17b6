/*
 * Builds and parses the first line of a cache file, and maps place keys to file names and back.
 * Written files always carry version 2 with a detail word. Version 1 files are still read and
 * count as full answers.
 */
#include "portal/store/entry_file.h"

#include <charconv>
#include <system_error>

namespace qc::portal::store {
namespace {

constexpr std::string_view kFirstVersion = "qingchuang-forecast 1 ";
constexpr std::string_view kMagic = "qingchuang-forecast 2 ";
constexpr std::string_view kFull = " full";
constexpr std::string_view kNearby = " nearby";
constexpr std::string_view kNearbySuffix = ".nearby";
constexpr std::string_view kExtension = ".json";

}  // namespace

std::string EntryFileText(std::chrono::system_clock::time_point fetched, Detail detail,
                          std::string_view raw) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(fetched.time_since_epoch()).count();
  std::string text(kMagic);
  text += std::to_string(seconds);
  text += detail == Detail::Full ? kFull : kNearby;
  text += '\n';
  text += raw;
  return text;
}

std::optional<EntryText> ReadEntryText(std::string_view text) {
  const bool first = text.starts_with(kFirstVersion);
  if (!first && !text.starts_with(kMagic))
    return std::nullopt;
  // Both magic prefixes have the same length, so this strips either one.
  text.remove_prefix(kMagic.size());
  const std::size_t lineEnd = text.find('\n');
  if (lineEnd == std::string_view::npos)
    return std::nullopt;
  std::string_view line = text.substr(0, lineEnd);
  long long seconds = 0;
  // For example, "qingchuang-forecast 2 120 nearby\n{...}" leaves the line "120 nearby". The
  // number parses to 120, and the remainder " nearby" must be exactly " full" or " nearby".
  auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), seconds);
  if (error != std::errc() || end == line.data() || seconds < 0)
    return std::nullopt;
  line.remove_prefix(static_cast<std::size_t>(end - line.data()));
  Detail detail = Detail::Full;
  if (!first) {
    if (line == kNearby)
      detail = Detail::Nearby;
    else if (line != kFull)
      return std::nullopt;
  } else if (!line.empty()) {
    // A first-version line must end right after the number.
    return std::nullopt;
  }
  // raw views into the caller's text, which must outlive the result.
  return EntryText{std::chrono::system_clock::time_point(std::chrono::seconds(seconds)), detail,
                   text.substr(lineEnd + 1)};
}

std::string EntryFileName(std::string_view key, Detail detail) {
  std::string name(key);
  if (detail == Detail::Nearby)
    name += kNearbySuffix;
  name += kExtension;
  return name;
}

std::optional<std::string> KeyOfEntryFile(std::string_view fileName) {
  if (!fileName.ends_with(kExtension))
    return std::nullopt;
  fileName.remove_suffix(kExtension.size());
  // "abc.nearby.json" and "abc.json" both give "abc", while ".json" and ".nearby.json" give
  // nothing.
  if (fileName.ends_with(kNearbySuffix))
    fileName.remove_suffix(kNearbySuffix.size());
  if (fileName.empty())
    return std::nullopt;
  return std::string(fileName);
}

}  // namespace qc::portal::store
