#pragma once
// The busy pointer while a query runs, so the user knows the window is working.

namespace qc::win32 {

// Installs the query observer that switches the pointer (the program's; the probe installs its
// own log instead).
void InstallBusyPointer();
// For WM_SETCURSOR: true when the busy pointer was set because a query runs.
bool ShowBusyPointerIfQueryRuns();

}  // namespace qc::win32
