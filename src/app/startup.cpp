/*
 * Runs the program's life around its main window and shows a wait cursor while queries run. The
 * window lives in an inner block, so it is destroyed before the globals are released and the form
 * is destroyed.
 */
#include "app/startup.h"

#include <QApplication>
#include <QCursor>

#include "app/main_window.h"
#include "app/transfer_wait.h"
#include "program/form_state.h"
#include "program/globals.h"
#include "program/startup.h"
#include "query/query_observer.h"

namespace qc {

class BusyPointer : public QueryObserver {
 public:
  void QueryStarted(const Text&) override {
    // Nested queries are only counted: the outermost start sets the cursor, and its matching
    // finish restores it.
    if (depth_++ == 0)
      QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  void QueryFinished() override {
    if (--depth_ == 0)
      QApplication::restoreOverrideCursor();
  }

 private:
  int depth_ = 0;
};

void InstallBusyPointer() {
  static BusyPointer pointer;
  SetQueryObserver(&pointer);
}

int RunProgram(QApplication& app) {
  CreateGlobals();
  int status = 0;
  {
    CreateForm();
    MainWindow window(Form());
    InstallBusyPointer();
    InstallTransferWaiter();
    OnMainWindowCreated(window);
    status = app.exec();
  }
  ReleaseGlobals();
  DestroyForm();
  return status;
}

}  // namespace qc
