#pragma once
// The listening socket a service manager hands over (systemd's socket activation: LISTEN_PID and
// LISTEN_FDS name descriptors from 3 on). It only reads the environment; it opens nothing.

#include <optional>

namespace qc::portal {

// The first passed socket when the variables are meant for this process, else nullopt. The
// variables are removed, so that no child takes them for its own.
std::optional<int> PassedListeningSocket();

}  // namespace qc::portal
