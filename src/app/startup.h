#pragma once
// The Qt side of start-up: the busy pointer shown while a query runs. The creation handler
// itself is toolkit-free (program/startup.h); MainWindow is its shell.

namespace qc {

// Shows a busy pointer while a query runs, so the user knows the window is working.
void InstallBusyPointer();

}  // namespace qc
