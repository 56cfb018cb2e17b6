#include "win32/busy_pointer.h"

#include <windows.h>

#include "query/query_observer.h"

namespace qc::win32 {
namespace {

int g_runningQueries = 0;

class BusyPointer : public QueryObserver {
 public:
  void QueryStarted(const Text&) override {
    if (g_runningQueries++ == 0)
      SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  }
  void QueryFinished() override {
    if (--g_runningQueries == 0) {
      // Moving the pointer where it is makes the window under it set its own pointer again.
      POINT where{};
      GetCursorPos(&where);
      SetCursorPos(where.x, where.y);
    }
  }
};

}  // namespace

void InstallBusyPointer() {
  static BusyPointer pointer;
  SetQueryObserver(&pointer);
}

bool ShowBusyPointerIfQueryRuns() {
  if (g_runningQueries == 0)
    return false;
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  return true;
}

}  // namespace qc::win32
