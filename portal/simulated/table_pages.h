#pragma once
// The simulated table's pages as the servers ask for them: each built once and shared, never
// copied per request.

#include "portal/server/city_pages.h"

namespace qc::portal {

CityPages TablePages();

}  // namespace qc::portal
