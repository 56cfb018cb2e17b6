#pragma once
// One run of the Qt probe: the program's real start-up against a given portal and run
// directory, a script of user actions, and the window's picture and JSON written to an output
// directory.

#include "probe/probe_options.h"

namespace qc {

// Needs a QApplication. Returns 0; 2 when an action is malformed.
int RunProbe(const ProbeOptions& options);

}  // namespace qc
