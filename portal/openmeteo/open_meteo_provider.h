#pragma once
// Open-Meteo as the store's forecast provider: its request for a set of places, the fetch and the
// reading of its answer. It keeps nothing and decides nothing about when to ask.

#include <string>

#include "portal/openmeteo/forecast_fetch.h"
#include "portal/openmeteo/forecast_request.h"
#include "portal/store/forecast_provider.h"

namespace qc::portal::openmeteo {

class OpenMeteoProvider final : public store::ForecastProvider {
 public:
  explicit OpenMeteoProvider(std::string apiBase = std::string(kDefaultApiBase),
                             FetchLimits limits = {});

  store::ProviderResult Fetch(std::span<const store::Coordinates> places,
                              store::Detail detail) override;
  int CountedCalls(std::size_t places, store::Detail detail) const override;
  std::optional<mapping::ForecastSeries> Read(std::string_view raw) const override;
  std::string_view Credit() const override;

 private:
  std::string apiBase_;
  FetchLimits limits_;
};

}  // namespace qc::portal::openmeteo
