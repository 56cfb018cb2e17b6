#pragma once
// The source a command line names: the invented table (the default), or real weather from the
// forecast service at --api-base or its public address, kept in the cache folder the caller has
// worked out for its platform. It only makes the source; the server is the caller's.

#include <filesystem>
#include <memory>

#include "portal/command_line.h"
#include "portal/sources/city_source.h"

namespace qc::portal {

std::unique_ptr<CitySource> ChosenSource(const CommandLine& command,
                                         std::filesystem::path cacheFolder);

}  // namespace qc::portal
