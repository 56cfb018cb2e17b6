#pragma once
// The portal's short GBK page for what it does not have: an unknown path, city or icon, sent with
// status 404. It knows nothing about requests.

#include <string>

namespace qc::portal {

const std::string& NotFoundBody();

}  // namespace qc::portal
