/*
 * Keeps entries in a map guarded by one mutex and, when a folder is set, in one file per key named
 * key plus ".json": a header line with the fetch time in whole seconds, then the service's JSON.
 * Get tries memory, then the file, which it parses again; Put replaces the memory entry and
 * rewrites the file through WriteFileDurably.
 */
#include "portal/openmeteo/forecast_cache.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "portal/openmeteo/durable_file.h"
#include "portal/openmeteo/forecast_json.h"

namespace qc::portal::openmeteo {
namespace {

// The first line of an entry file: its kind, version and the fetch time in seconds since 1970.
constexpr std::string_view kMagic = "qingchuang-forecast 1 ";

std::string Serialise(const CachedForecast& entry) {
  // duration_cast truncates, so a fetch time 3600.7 s after the epoch is stored as 3600.
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(entry.fetched.time_since_epoch()).count();
  return std::string(kMagic) + std::to_string(seconds) + "\n" + entry.json;
}

std::optional<CachedForecast> Deserialise(std::string_view text) {
  if (!text.starts_with(kMagic))
    return std::nullopt;
  text.remove_prefix(kMagic.size());
  const std::size_t lineEnd = text.find('\n');
  if (lineEnd == std::string_view::npos)
    return std::nullopt;
  long long seconds = 0;
  // The number must fill the rest of the line: "3600" passes, while "36x" or an empty number
  // fails.
  auto [end, error] = std::from_chars(text.data(), text.data() + lineEnd, seconds);
  if (error != std::errc() || end != text.data() + lineEnd || seconds < 0)
    return std::nullopt;
  std::string_view json = text.substr(lineEnd + 1);
  // The body is parsed again, so a file whose JSON does not parse is skipped.
  std::optional<mapping::ForecastSeries> series = ParsePlaceForecast(json);
  if (!series)
    return std::nullopt;
  return CachedForecast{std::move(*series), std::string(json),
                        std::chrono::system_clock::time_point(std::chrono::seconds(seconds))};
}

std::optional<std::string> ReadBounded(const std::filesystem::path& path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  // One byte beyond the limit is asked for, to tell a file of exactly limit bytes from a longer
  // one.
  std::string text(limit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  const auto read = static_cast<std::size_t>(in.gcount());
  if (read > limit)
    return std::nullopt;
  text.resize(read);
  return text;
}

}  // namespace

ForecastCache::ForecastCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::shared_ptr<const CachedForecast> ForecastCache::Get(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (auto found = memory_.find(key); found != memory_.end())
    return found->second;
  if (folder_.empty())
    return nullptr;
  // The 64 extra bytes leave room for the header line above the largest body.
  std::optional<std::string> text = ReadBounded(folder_ / (key + ".json"), kMaxForecastBody + 64);
  if (!text)
    return nullptr;
  std::optional<CachedForecast> entry = Deserialise(*text);
  // A failed read or parse is not remembered, so the next Get tries the file again.
  if (!entry)
    return nullptr;
  auto shared = std::make_shared<const CachedForecast>(std::move(*entry));
  memory_[key] = shared;
  return shared;
}

void ForecastCache::Put(const std::string& key, CachedForecast entry) {
  auto shared = std::make_shared<const CachedForecast>(std::move(entry));
  // Serialised before the lock is taken, so building the string does not hold up other callers.
  const std::string text = folder_.empty() ? std::string() : Serialise(*shared);
  std::lock_guard lock(mutex_);
  memory_[key] = shared;
  if (folder_.empty())
    return;
  std::error_code ignored;
  std::filesystem::create_directories(folder_, ignored);
  WriteFileDurably(folder_ / (key + ".json"), text);
}

// "Bei Jing", 39.9042, 116.4074 gives "beijing_39.904_116.407"; other characters are dropped and a
// non-finite coordinate prints as 0.000.
std::string PlaceKey(std::string_view pinyin, double latitude, double longitude) {
  std::string key;
  for (char c : pinyin) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      key += c;
    else if (c >= 'A' && c <= 'Z')
      key += static_cast<char>(c - 'A' + 'a');
  }
  if (key.size() > 40)
    key.resize(40);
  char coordinates[64];
  std::snprintf(coordinates, sizeof coordinates, "_%.3f_%.3f",
                std::isfinite(latitude) ? latitude : 0.0,
                std::isfinite(longitude) ? longitude : 0.0);
  return key + coordinates;
}

}  // namespace qc::portal::openmeteo
