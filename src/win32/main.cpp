// 晴窗 on Windows: wires the globals, the form and the window together and runs the message
// loop.

#include <windows.h>

#include <commctrl.h>

#include "program/form_state.h"
#include "program/globals.h"
#include "program/startup.h"
#include "win32/busy_pointer.h"
#include "win32/graphics_session.h"
#include "win32/main_window.h"
#include "win32/message_pump_waiter.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  qc::win32::GraphicsSession graphics;
  qc::CreateGlobals();
  int status = 0;
  {
    qc::CreateForm();
    qc::win32::MainWindow window(qc::Form());
    qc::win32::InstallBusyPointer();
    qc::win32::InstallMessagePumpWaiter();
    qc::OnMainWindowCreated(window);
    status = qc::win32::RunMessageLoop();
  }
  qc::ReleaseGlobals();
  qc::DestroyForm();
  return status;
}
