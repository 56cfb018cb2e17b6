#pragma once
// What the product server serves for a city request: the GBK page for a GBK city name, or null
// for a name no source knows (the server then sends its 404 page). Called concurrently from the
// server's worker threads; may block (a source waits at most a few seconds for its data), so the
// server never calls it on a thread that serves other connections' I/O.
#include <functional>
#include <memory>
#include <string>
namespace qc::portal {
using CityPages = std::function<std::shared_ptr<const std::string>(const std::string& gbkCity)>;
}
