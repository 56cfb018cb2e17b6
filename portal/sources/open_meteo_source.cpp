/*
 * Builds the real-weather source from an Open-Meteo provider at the given service base and a store
 * whose cache folder is the given path.
 */
#include "portal/sources/open_meteo_source.h"

#include "portal/openmeteo/open_meteo_provider.h"

namespace qc::portal {

std::unique_ptr<RealWeatherSource> MakeOpenMeteoSource(std::string apiBase,
                                                       std::filesystem::path cacheFolder) {
  return std::make_unique<RealWeatherSource>(
      std::make_unique<openmeteo::OpenMeteoProvider>(std::move(apiBase)),
      store::StoreOptions{.folder = std::move(cacheFolder)});
}

}  // namespace qc::portal
