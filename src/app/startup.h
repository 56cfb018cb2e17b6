#pragma once
// The Qt side of start-up: the busy pointer shown while a query runs, and the program's life
// around its window. The creation handler itself is toolkit-free (program/startup.h);
// MainWindow is its shell.

class QApplication;

namespace qc {

// Everything the program does once its application object exists: the globals, the form, the
// window with its start-up query, the event loop until the window is closed, and the release of
// it all. Returns the exit code.
int RunProgram(QApplication& app);

// Shows a busy pointer while a query runs, so the user knows the window is working.
void InstallBusyPointer();

}  // namespace qc
