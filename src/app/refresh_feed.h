#pragma once
// Feeds the window's refresh (program/window_refresh.h) for the Qt window: a timer for as long
// as the window lives, and every click and key press the application receives. A sleep shows
// to the refresh itself as the wall clock running ahead of the monotonic one, which Qt's timers
// follow. It decides nothing.

#include <QObject>
#include <QTimer>

namespace qc {

class RefreshFeed : public QObject {
 public:
  explicit RefreshFeed(QObject* parent);
  ~RefreshFeed() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTimer timer_;
};

}  // namespace qc
