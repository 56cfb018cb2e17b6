#include "app/startup.h"

#include <QApplication>
#include <QCursor>

#include "query/query_observer.h"

namespace qc {

class BusyPointer : public QueryObserver {
 public:
  void QueryStarted(const Text&) override {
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

}  // namespace qc
