#include "app/transfer_wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <vector>

#include "query/query_cancel.h"
#include "query/transfer_waiter.h"

namespace qc {
namespace {

bool IsInput(const QEvent& event) {
  switch (event.type()) {
    case QEvent::InputMethod:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
      return true;
    default:
      return event.isInputEvent();
  }
}

int g_holds = 0;

// Installed on the application for the length of one wait: every event of every object passes
// it first.
class InputHold : public QObject {
 public:
  InputHold() {
    QCoreApplication::instance()->installEventFilter(this);
    ++g_holds;
  }
  ~InputHold() override {
    --g_holds;
    QCoreApplication::instance()->removeEventFilter(this);
    for (const QPointer<QWidget>& window : closing_) {
      if (window)
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (IsInput(*event))
      return true;
    if (event->type() == QEvent::Close && watched->isWidgetType()) {
      // Closing now would leave the query drawing into a window on its way out. The query is
      // cancelled instead, and the window closes as soon as it has ended.
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow())
        CancelRunningQuery();
      closing_.push_back(widget);
      event->ignore();
      return true;
    }
    return false;
  }

 private:
  std::vector<QPointer<QWidget>> closing_;
};

class PaintingWaiter : public TransferWaiter {
 public:
  void Wait(const std::function<bool()>& finished) override {
    const InputHold hold;
    dispatcher_ = QAbstractEventDispatcher::instance();
    while (!finished()) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                      QEventLoop::WaitForMoreEvents);
    }
  }
  void Wake() override {
    // wakeUp may be called from any thread; one that comes before the loop sleeps is kept.
    if (QAbstractEventDispatcher* dispatcher = dispatcher_.load())
      dispatcher->wakeUp();
  }

 private:
  std::atomic<QAbstractEventDispatcher*> dispatcher_ = nullptr;
};

}  // namespace

bool WindowInputHeld() {
  return g_holds > 0;
}

void InstallTransferWaiter() {
  static PaintingWaiter waiter;
  SetTransferWaiter(&waiter);
}

void PaintNow(QWidget& window) {
  const InputHold hold;
  QElapsedTimer clock;
  clock.start();
  const auto exposed = [&window] {
    return window.windowHandle() != nullptr && window.windowHandle()->isExposed();
  };
  while (!exposed() && clock.elapsed() < 1000) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!exposed())
      QThread::msleep(5);
  }
  window.repaint();
}

}  // namespace qc
