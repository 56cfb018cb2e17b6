#pragma once
// The real-weather source as the portal runs it: forecasts from Open-Meteo, kept in a folder.

#include <filesystem>
#include <memory>
#include <string>

#include "portal/sources/real_weather_source.h"

namespace qc::portal {

// apiBase: the service, or a stand-in for it; cacheFolder: empty keeps forecasts in memory only.
std::unique_ptr<RealWeatherSource> MakeOpenMeteoSource(std::string apiBase,
                                                       std::filesystem::path cacheFolder);

}  // namespace qc::portal
