#pragma once
// What the real source has fetched, per place: in memory, and on disk so that a restart keeps it.
// Each entry is the service's answer for one place with the time it was fetched. Entries are only
// ever replaced by newer good answers; the cache decides nothing about freshness. Thread-safe.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "portal/mapping/forecast_series.h"

namespace qc::portal::openmeteo {

struct CachedForecast {
  mapping::ForecastSeries series;
  std::string json;  // the place's object as the service sent it
  std::chrono::system_clock::time_point fetched;
};

class ForecastCache {
 public:
  // An empty folder keeps entries in memory only. The folder is made when the first entry is
  // stored.
  explicit ForecastCache(std::filesystem::path folder);

  // The entry for a key (made by PlaceKey), from memory or else from disk; null when there is
  // none. A file that is not a cache entry is ignored. Entries are shared, never changed.
  std::shared_ptr<const CachedForecast> Get(const std::string& key);
  // Keeps the entry in memory and writes it to disk through a temporary file, so that a reader or
  // a crash never sees half of it. A failed write leaves the old file and is not reported: the
  // memory still serves.
  void Put(const std::string& key, CachedForecast entry);

 private:
  std::filesystem::path folder_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const CachedForecast>> memory_;
};

// A file-name-safe key for a place: its pinyin and coordinates, lower-case ASCII letters, digits,
// '_', '.' and '-' only.
std::string PlaceKey(std::string_view pinyin, double latitude, double longitude);

}  // namespace qc::portal::openmeteo
