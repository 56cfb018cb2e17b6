/*
 * Runs the Qt window inside one probe session and plays the command line's actions against it. Key
 * and mouse input is delivered synchronously with sendEvent, waits spin the event loop, and a snap
 * saves a PNG grab plus the JSON view of the form state and of the accessibility interface. Settle
 * runs after each action. A final snapshot is written even when the actions stop early, and the
 * inner scope ends the window's life before EndProbeSession.
 */
#include "probe/probe_run.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>

#include "app/gbk_unicode.h"
#include "app/main_window.h"
#include "app/panel_view.h"
#include "app/search_box.h"
#include "app/startup.h"
#include "app/transfer_wait.h"
#include "probe/probe_session.h"
#include "program/form_state.h"
#include "program/startup.h"
#include "program/window_refresh.h"
#include "query/transfer_waiter.h"

namespace qc {
namespace {

// How far the wake action moves the wall clock the window's refresh reads: a night's sleep.
constexpr std::chrono::hours kProbeSleep{8};

void Settle() {
  // Handles the events already pending, for at most 50 ms; it does not wait for new ones.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void WriteSnapshot(const MainWindow& window, const QueryLog& log, const ProbeOptions& options,
                   const std::string& name) {
  Settle();
  // QWidget::grab is not const, hence the cast. The image goes to OUT/NAME.png.
  const QImage image = const_cast<MainWindow&>(window).grab().toImage();
  image.save(QString::fromStdString(options.outDir + "/" + name + ".png"));
  WindowFacts facts{window.windowTitle().toStdString(), window.width(), window.height(), {}};
  // Read back from what the window exposes to assistive technology, as a screen reader would.
  for (const NamedPanel& named : NamedPanels(Form())) {
    QWidget* view = window.Control(named.name);
    QAccessibleInterface* face = view ? QAccessible::queryAccessibleInterface(view) : nullptr;
    if (face == nullptr)
      continue;
    AccessibleFacts panel{std::string(named.name), face->text(QAccessible::Name).toStdString(),
                          face->text(QAccessible::Description).toStdString(), std::nullopt};
    if (face->role() == QAccessible::List) {
      panel.items.emplace();
      for (int i = 0; i < face->childCount(); ++i) {
        if (QAccessibleInterface* item = face->child(i))
          panel.items->push_back(item->text(QAccessible::Name).toStdString());
      }
    }
    facts.accessible.push_back(std::move(panel));
  }
  WriteViewJson(options, name, facts, log);
}

void SendKey(QWidget* target, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

void SendMouse(PanelView* view, QEvent::Type type, int x, int y) {
  // Action coordinates lie inside the panel's border: Edge() is added on both axes, so press=10,5
  // with an edge of 2 lands at 12,7 in the widget.
  const QPointF local(x + view->Edge(), y + view->Edge());
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  // A press reports the left button in both button and buttons, a release only in button, and a
  // move in neither.
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent event(type, local, view->mapToGlobal(local), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(view, &event);
}

// Runs the window's event loop until `done` or until `limit` has passed.
template <typename Done>
void RunWindowUntil(Done done, std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  // Wakes the loop now and then, so that the limit is seen while nothing else happens.
  QTimer heartbeat;
  // WaitForMoreEvents can block while nothing happens, and this timer wakes it every 20 ms so the
  // limit is checked. The wait can therefore end up to about 20 ms late.
  heartbeat.start(20);
  while (!done() && clock.elapsed() < limit.count())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

int RunProbe(const ProbeOptions& options) {
  BeginProbeSession(options);
  int status = 0;
  {
    MainWindow window(Form());
    QueryLog log;
    // These are installed before OnMainWindowCreated, so whatever that call starts already sees
    // the observer and the waiter.
    SetQueryObserver(&log);
    InstallTransferWaiter();
    OnMainWindowCreated(window);
    Settle();

    for (const std::string& action : options.actions) {
      int x = 0;
      int y = 0;
      long milliseconds = 0;
      if (action.rfind("type=", 0) == 0) {
        const QString text = QString::fromUtf8(action.substr(5).c_str());
        // The text goes to the widget and, converted to GBK, straight into the form's search box
        // state.
        window.SearchBoxWidget()->setText(text);
        Form().searchBox.SetFromView(ToGbk(text));
      } else if (action == "key=enter") {
        SendKey(window.SearchBoxWidget(), Qt::Key_Return, "\r");
      } else if (action == "key=escape") {
        SendKey(window.SearchBoxWidget(), Qt::Key_Escape, QString(QChar(27)));
        // Escape may close the window. The remaining actions are then skipped, but the final
        // snapshot below is still written.
        if (!window.isVisible())
          break;
      } else if (action.rfind("key=", 0) == 0 && action.size() == 5) {
        const QChar c = QChar::fromLatin1(action[4]);
        // Only one-character key actions reach here. The key code is offset from Key_A by the
        // uppercased letter, so key=a and key=A both send Key_A, with the typed case as the text.
        SendKey(window.SearchBoxWidget(), Qt::Key_A + (c.toUpper().unicode() - 'A'), c);
      } else if (action == "click-search") {
        static_cast<QAbstractButton*>(window.Control("超级按钮_搜索"))->click();
      } else if (action.rfind("press=", 0) == 0 && ParsePoint(action.substr(6), x, y)) {
        SendMouse(window.FollowedPanelView(), QEvent::MouseButtonPress, x, y);
        SendMouse(window.FollowedPanelView(), QEvent::MouseButtonRelease, x, y);
      } else if (action.rfind("move=", 0) == 0 && ParsePoint(action.substr(5), x, y)) {
        SendMouse(window.FollowedPanelView(), QEvent::MouseMove, x, y);
      } else if (action.rfind("snap=", 0) == 0) {
        WriteSnapshot(window, log, options, action.substr(5));
      } else if (action == "strip") {
        WriteStrip(options);
      } else if (action.rfind("wait=", 0) == 0 &&
                 ParseMilliseconds(action.substr(5), milliseconds)) {
        RunWindowUntil([] { return false; }, std::chrono::milliseconds(milliseconds));
      } else if (action.rfind("wait-query=", 0) == 0 &&
                 ParseMilliseconds(action.substr(11), milliseconds)) {
        // The wait ends once log.finished passes the number of queries logged when it began, or at
        // the limit. For example, with 2 logged it ends when finished reaches 3.
        const std::size_t started = log.queries.size();
        RunWindowUntil([&] { return log.finished > started; },
                       std::chrono::milliseconds(milliseconds));
      } else if (action == "wake") {
        // Qt tells no wake; the window sees the sleep in its clocks, so they are moved as a
        // night's sleep moves them.
        ShiftRefreshWallClock(kProbeSleep);
      } else {
        std::fprintf(stderr, "qingchuang-probe: unknown action %s\n", action.c_str());
        status = 2;
        break;
      }
      Settle();
    }
    WriteSnapshot(window, log, options, "final");
    // The observer and the waiter are cleared before the scope ends and the log and the window are
    // destroyed.
    window.close();
    SetQueryObserver(nullptr);
    SetTransferWaiter(nullptr);
  }
  EndProbeSession(options);
  return status;
}

}  // namespace qc
