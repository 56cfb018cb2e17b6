#pragma once
// One run of the Windows probe: the real Win32 window driven through its messages, with the
// same actions, JSON and files as the Qt probe. final.png is the client area as painted, read
// back from the window's DC and encoded as PNG with GDI+.

#include "probe/probe_options.h"

namespace qc {

// Needs GDI+ started and the common controls initialised. Returns 0; 2 when an action is
// malformed.
int RunWindowsProbe(const ProbeOptions& options);

}  // namespace qc
