/*
 * Drives the hooks of program/window_refresh from Qt. A repeating timer calls OnRefreshTimer, and
 * an application-wide event filter reports every click and key press through OnWindowInput.
 */
#include "app/refresh_feed.h"

#include <QCoreApplication>
#include <QEvent>

#include "program/window_refresh.h"

namespace qc {

RefreshFeed::RefreshFeed(QObject* parent) : QObject(parent) {
  QCoreApplication::instance()->installEventFilter(this);
  connect(&timer_, &QTimer::timeout, [] { OnRefreshTimer(); });
  timer_.start(RefreshTickPeriod());
}

RefreshFeed::~RefreshFeed() {
  // The application object may already be gone during teardown.
  if (QCoreApplication* app = QCoreApplication::instance())
    app->removeEventFilter(this);
}

bool RefreshFeed::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::KeyPress:
      OnWindowInput();
      break;
    default:
      break;
  }
  // The filter only observes, so each event still reaches its target.
  return QObject::eventFilter(watched, event);
}

}  // namespace qc
