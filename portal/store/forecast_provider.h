#pragma once
// What the store needs from a forecast service: fetch the forecasts of some places in one request,
// say how many calls the service counts for it, and read back an answer the store kept on disk.
// The store decides when to ask; the provider only asks and reads.

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "portal/mapping/forecast_series.h"

namespace qc::portal::store {

struct Coordinates {
  double latitude = 0;
  double longitude = 0;
};

// How much of a forecast a request asks for: everything a place's own page shows, or only what a
// nearby row of another page needs (today's conditions and temperatures), which costs fewer calls.
enum class Detail { Nearby, Full };

struct ProviderAnswer {
  mapping::ForecastSeries series;
  std::string raw;  // the place's answer as the service sent it, for the disk
};

struct ProviderResult {
  // One answer per place, in the order asked; nullopt when the request failed in any way.
  std::optional<std::vector<ProviderAnswer>> answers;
  std::optional<std::chrono::seconds> retryAfter;  // the delay the service asked for, if any
};

class ForecastProvider {
 public:
  virtual ~ForecastProvider() = default;
  // One request for all the places. Bounded in time (kTransferLimit) and size; thread-safe.
  virtual ProviderResult Fetch(std::span<const Coordinates> places, Detail detail) = 0;
  // The calls the service counts for such a request.
  virtual int CountedCalls(std::size_t places, Detail detail) const = 0;
  // A raw answer as Fetch gave it; nullopt when it is not one.
  virtual std::optional<mapping::ForecastSeries> Read(std::string_view raw) const = 0;
  // What the data's licence asks a page to say about where the data comes from.
  virtual std::string_view Credit() const = 0;
};

}  // namespace qc::portal::store
