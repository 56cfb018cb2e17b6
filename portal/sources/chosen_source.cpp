/*
 * Builds the city source a command line selects, using the simulated table unless Open-Meteo is
 * named.
 */
#include "portal/sources/chosen_source.h"

#include <string>

#include "portal/openmeteo/forecast_request.h"
#include "portal/simulated/simulated_source.h"
#include "portal/sources/open_meteo_source.h"

namespace qc::portal {

std::unique_ptr<CitySource> ChosenSource(const CommandLine& command,
                                         std::filesystem::path cacheFolder) {
  // Any kind other than OpenMeteo gets the simulated table.
  if (command.source != SourceKind::OpenMeteo)
    return std::make_unique<SimulatedSource>();
  // Without --api-base, the library's default address is used.
  return MakeOpenMeteoSource(
      command.apiBase ? *command.apiBase : std::string(openmeteo::kDefaultApiBase),
      std::move(cacheFolder));
}

}  // namespace qc::portal
