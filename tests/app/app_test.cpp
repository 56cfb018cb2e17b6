// The Qt side of the program: the GBK boundary, the search entry, the busy pointer, the form
// pictures and the window built from the form table. The suite runs once at the screen ratio 1
// and once, prefixed "at2x.", at 2.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>

#include "app/form_picture.h"
#include "app/gbk_unicode.h"
#include "app/main_window.h"
#include "app/panel_view.h"
#include "app/search_box.h"
#include "app/startup.h"
#include "app/transfer_wait.h"
#include "followed/followed_panel.h"
#include "portal/simulated/fault_server.h"
#include "primitives/files.h"
#include "primitives/native_path.h"
#include "program/form_state.h"
#include "program/form_table.h"
#include "program/globals.h"
#include "program/search_entry.h"
#include "program/startup.h"
#include "query/http_get.h"
#include "query/portal_host.h"
#include "query/query_observer.h"
#include "query/transfer_waiter.h"
#include "support/gbk_literal.h"
#include "support/program_fixture.h"

namespace qc {
namespace {

using test::Gbk;

TEST(GbkUnicode, ConvertsBothWaysAndReplacesWhatCannotCross) {
  EXPECT_EQ(FromGbk(Gbk("岳阳(湖南)")), QStringLiteral("岳阳(湖南)"));
  EXPECT_EQ(ToGbk(QStringLiteral("岳阳 & 北京")), Gbk("岳阳 & 北京"));
  EXPECT_EQ(FromGbk("a\xFF"
                    "b"),
            QStringLiteral("a\uFFFDb"));
  EXPECT_EQ(FromGbk("tail\xC7"), QStringLiteral("tail\uFFFD"));
  EXPECT_EQ(ToGbk(QStringLiteral("晴\U0001F600天")), Gbk("晴") + "?" + Gbk("天"));
}

TEST(FormPictures, EveryFormPictureHasAVersionAtTwiceThePixelsForRatiosAboveOne) {
  std::vector<std::string_view> names{kWindowPicture};
  for (const ControlSpec& control : FormControlsTable()) {
    if (!control.picture.empty())
      names.push_back(control.picture);
  }
  for (std::string_view name : names) {
    SCOPED_TRACE(std::string(name));
    const FormPictures pictures = LoadFormPictures(name);
    ASSERT_FALSE(pictures.at2x.isNull());
    EXPECT_EQ(pictures.at2x.size(), pictures.at1x.size() * 2);
    EXPECT_EQ(pictures.at2x.deviceIndependentSize(), QSizeF(pictures.at1x.size()));
    EXPECT_EQ(&pictures.For(1.0), &pictures.at1x);
    EXPECT_EQ(&pictures.For(1.5), &pictures.at2x);
    EXPECT_EQ(&pictures.For(2.0), &pictures.at2x);
  }
  // Without artwork at 2x, every ratio draws the 1x picture.
  const FormPictures icon = LoadFormPictures("window_icon_32.png");
  EXPECT_TRUE(icon.at2x.isNull());
  EXPECT_EQ(&icon.For(2.0), &icon.at1x);
}

// Every URL the program asks for, without a network.
std::vector<Text> g_requested;
bool g_busyDuringRequest = false;
Bytes Record(const Text& url) {
  g_requested.push_back(url);
  const QCursor* cursor = QApplication::overrideCursor();
  g_busyDuringRequest = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
  return {};
}

class AppTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    g_requested.clear();
    SetHttpTransport(Record);
    window_ = std::make_unique<MainWindow>(Form());
  }
  void TearDown() override {
    window_.reset();
    SetHttpTransport(nullptr);
    SetQueryObserver(nullptr);
    ProgramTest::TearDown();
  }
  void Key(int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(window_->SearchBoxWidget(), &press);
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(AppTest, EnterSearchesTheTypedTextUntrimmedAndOtherKeysDoNot) {
  window_->SearchBoxWidget()->setText(QStringLiteral(" 北京 "));
  Q_EMIT window_->SearchBoxWidget()->textEdited(QStringLiteral(" 北京 "));
  Key(Qt::Key_A, "a");
  EXPECT_TRUE(g_requested.empty());
  Key(Qt::Key_Return, "\r");
  ASSERT_EQ(g_requested.size(), 1u);
  EXPECT_NE(g_requested[0].find("city= " + Gbk("北京") + " a&dpc=1"), Text::npos);
  // The query emptied the box, in the state and on the screen.
  EXPECT_EQ(Form().searchBox.Get(), "");
  EXPECT_TRUE(window_->SearchBoxWidget()->text().isEmpty());
  Key(Qt::Key_Enter, "\r");
  ASSERT_EQ(g_requested.size(), 2u);
  EXPECT_NE(g_requested[1].find("city=&dpc=1"), Text::npos);
}

TEST_F(AppTest, TheSearchButtonSearchesAndTheDecorationsDoNothing) {
  Form().searchBox.Set(Gbk("上海"));
  for (const char* name : {"超级按钮1", "超级按钮2", "超级按钮3"}) {
    static_cast<QAbstractButton*>(window_->Control(name))->click();
  }
  EXPECT_TRUE(g_requested.empty());
  static_cast<QAbstractButton*>(window_->Control("超级按钮_搜索"))->click();
  EXPECT_EQ(g_requested.size(), 1u);
}

TEST_F(AppTest, TheWindowShowsABusyPointerWhileAQueryRuns) {
  InstallBusyPointer();
  RunSearch();
  EXPECT_TRUE(g_busyDuringRequest);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AppTest, TheFormStateReachesTheWidgets) {
  Form().titleLabel.Set(Gbk("岳阳(湖南)"));
  Form().caption.Set(Gbk("晴窗 1.0"));
  EXPECT_EQ(static_cast<QLabel*>(window_->Control("透明标签1"))->text(),
            QStringLiteral("岳阳(湖南)"));
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("晴窗 1.0"));
  EXPECT_EQ(window_->size(), QSize(698, 489));
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
  EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(window_->Control("画板_关注")->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(window_->Control("编辑框_搜索")->parentWidget(), window_->Control("图片框5"));
}

// What a screen reader finds: each panel named after its heading and described by the texts it
// shows, and the left panel a list of its rows that can be pressed, from the reader or the keys.
TEST_F(AppTest, PanelsAreNamedDescribedAndTheRowsCanBeChosenWithoutAPointer) {
  WriteFile("Configuration.ini", Gbk("[关注数]\r\nA=2\r\n[最近关注]\r\n1=岳阳\r\n2=北京\r\n"));
  RunDirectory = TextPath(Dir());
  RefreshFollowedPanel(RefreshMode::StartUp);
  QCoreApplication::processEvents();

  QAccessibleInterface* today = QAccessible::queryAccessibleInterface(window_->Control("画板_主"));
  ASSERT_NE(today, nullptr);
  EXPECT_EQ(today->text(QAccessible::Name), QStringLiteral("今天白天 今天夜间"));
  EXPECT_EQ(today->text(QAccessible::Description), QStringLiteral("今天白天\n今天夜间"));

  QWidget* followedView = window_->Control("画板_关注");
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(followedView);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(list->text(QAccessible::Description), QStringLiteral("最近关注\n岳阳\n北京"));
  ASSERT_EQ(list->childCount(), 2);
  EXPECT_EQ(list->child(0)->role(), QAccessible::ListItem);
  EXPECT_EQ(list->child(1)->text(QAccessible::Name), QStringLiteral("北京"));
  EXPECT_EQ(list->indexOfChild(list->child(1)), 1);

  g_requested.clear();
  QAccessibleActionInterface* action = list->child(1)->actionInterface();
  ASSERT_NE(action, nullptr);
  action->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_EQ(g_requested.size(), 1u);
  EXPECT_NE(g_requested[0].find("city=" + Gbk("北京") + "&dpc=1"), Text::npos);

  // The keys: the first row gets the focus, Down moves to the second, Enter chooses it; Down at
  // the last row stays there.
  g_requested.clear();
  window_->show();
  followedView->setFocus();
  for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(followedView, &press);
  }
  ASSERT_EQ(g_requested.size(), 1u);
  EXPECT_NE(g_requested[0].find("city=" + Gbk("岳阳") + "&dpc=1"), Text::npos);
}

TEST_F(AppTest, TheButtonsAndTheSearchBoxAreNamedAfterTheWordsOnThem) {
  const struct {
    const char* control;
    QAccessible::Role role;
    QString name;
  } named[] = {{"超级按钮_搜索", QAccessible::Button, QStringLiteral("搜索")},
               {"超级按钮1", QAccessible::Button, QStringLiteral("添加定制")},
               {"超级按钮3", QAccessible::Button, QStringLiteral("添加定制")},
               {"编辑框_搜索", QAccessible::EditableText, QStringLiteral("搜索")}};
  for (const auto& control : named) {
    QAccessibleInterface* face =
        QAccessible::queryAccessibleInterface(window_->Control(control.control));
    ASSERT_NE(face, nullptr) << control.control;
    EXPECT_EQ(face->role(), control.role) << control.control;
    EXPECT_EQ(face->text(QAccessible::Name), control.name) << control.control;
  }
}

// At the screen's ratio, the picture buttons and a picture box show the artwork made for that
// ratio pixel for pixel, not a scaled copy; the buttons' transparent parts show the banner.
TEST_F(AppTest, PicturesShowTheArtworkMadeForTheScreensRatio) {
  window_->show();
  const qreal ratio = window_->devicePixelRatioF();
  ASSERT_TRUE(ratio == 1 || ratio == 2) << ratio;
  for (const char* name : {"超级按钮_搜索", "超级按钮1", "图片框7"}) {
    SCOPED_TRACE(name);
    QWidget* control = window_->Control(name);
    const ControlSpec* spec = FindControl(name);
    const QImage art =
        FormPicture(ratio > 1 ? At2xAssetName(spec->picture) : std::string(spec->picture));
    const QRect area(control->mapTo(window_.get(), QPoint(0, 0)) * ratio, control->size() * ratio);
    const QImage shown = window_->grab().toImage().copy(area).convertToFormat(art.format());
    control->hide();
    const QImage behind = window_->grab().toImage().copy(area).convertToFormat(art.format());
    control->show();
    ASSERT_GE(art.width(), shown.width());
    ASSERT_GE(art.height(), shown.height());

    const QRgb corner = art.pixel(0, 0);
    const auto farFromCorner = [corner](QRgb p) {
      return std::abs(qRed(p) - qRed(corner)) + std::abs(qGreen(p) - qGreen(corner)) +
                 std::abs(qBlue(p) - qBlue(corner)) >
             64;
    };
    int same = 0, different = 0, seeThrough = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb p = art.pixel(x, y);
        // The 1x pictures are opaque, their corners keyed out by colour; the 2x buttons carry
        // their transparency.
        const bool transparent = qAlpha(p) == 0 || (spec->kind == ControlKind::SuperBtn &&
                                                    (x == 0 || x == shown.width() - 1) &&
                                                    (y == 0 || y == shown.height() - 1));
        if (transparent) {
          ++seeThrough;
          EXPECT_EQ(shown.pixel(x, y), behind.pixel(x, y)) << x << "," << y;
        } else if (qAlpha(p) == 255 && farFromCorner(p)) {
          (shown.pixel(x, y) == p ? same : different)++;
        }
      }
    }
    EXPECT_EQ(different, 0);
    EXPECT_GT(same, shown.width() * shown.height() / 4);
    if (spec->kind == ControlKind::SuperBtn) {
      EXPECT_GE(seeThrough, 4);
    }
  }
}

TEST_F(AppTest, ALabelIsOneLine) {
  Form().titleLabel.Set(Gbk("北京\r\n(中国)"));
  Form().regionLabel.Set(Gbk("华北\n北京\r"));
  EXPECT_EQ(static_cast<QLabel*>(window_->Control("透明标签1"))->text(),
            QStringLiteral("北京(中国)"));
  EXPECT_EQ(static_cast<QLabel*>(window_->Control("透明标签2"))->text(),
            QStringLiteral("华北北京"));
  // The state keeps the text as the page gave it.
  EXPECT_EQ(Form().titleLabel.Get(), Gbk("北京\r\n(中国)"));
}

void Press(QWidget* widget, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

// The panel's widget has a one-pixel border around its 214 x 398 client area; a press on it lies
// outside the client area, where the platform sends nothing.
TEST_F(AppTest, PressesOnThePanelBorderReachNoHandler) {
  PanelView* panel = window_->FollowedPanelView();
  ASSERT_EQ(panel->size(), QSize(216, 400));
  CitySlots.Set(1, Gbk("岳阳"));
  Form().searchBox.SetFromView(Gbk("北京"));
  for (const QPoint border : {QPoint(0, 31), QPoint(215, 31), QPoint(100, 0), QPoint(100, 399)}) {
    Press(panel, border);
  }
  EXPECT_TRUE(g_requested.empty());
  EXPECT_EQ(Form().searchBox.Get(), Gbk("北京"));
  // The client area's own edges still count: x 0 lies in no band, so the typed text is searched.
  Press(panel, QPoint(1, 31));
  ASSERT_EQ(g_requested.size(), 1u);
  EXPECT_NE(g_requested[0].find("city=" + Gbk("北京") + "&"), Text::npos);
}

TEST_F(AppTest, EscapeInTheSearchBoxClosesTheWindow) {
  window_->show();
  Key(Qt::Key_Escape, QString(QChar(27)));
  EXPECT_FALSE(window_->isVisible());
}

// Counts the paint events a widget gets; read from the portal's threads too.
class PaintCounter : public QObject {
 public:
  std::atomic<int> paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++paints;
    return false;
  }
};

// Notes how deep queries nest and what the window counted at their start and end.
class QueryDepth : public QueryObserver {
 public:
  explicit QueryDepth(const PaintCounter& counter) : counter_(counter) {}
  void QueryStarted(const Text&) override {
    deepest = std::max(deepest, ++depth);
    paintsAtStart.push_back(counter_.paints);
  }
  void QueryFinished() override {
    --depth;
    paintsAtEnd.push_back(counter_.paints);
  }
  int depth = 0;
  int deepest = 0;
  std::vector<int> paintsAtStart;
  std::vector<int> paintsAtEnd;

 private:
  const PaintCounter& counter_;
};

// The window with its transfer waiter, against a portal whose page comes after a delay.
class WindowDuringQuery : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    portal_ = std::make_unique<portal::FaultServer>(0, [this](const portal::LoggedRequest&) {
      int none = -1;
      paintsAtFirstRequest.compare_exchange_strong(none, counter.paints.load());
    });
    portal_->SetSlowDelay(std::chrono::milliseconds(600));
    SetPortalHost(portal_->Host());
    window_ = std::make_unique<MainWindow>(Form());
    window_->installEventFilter(&counter);
    SetQueryObserver(&depth);
    InstallTransferWaiter();
  }
  void TearDown() override {
    SetTransferWaiter(nullptr);
    SetQueryObserver(nullptr);
    window_.reset();
    portal_.reset();
    ProgramTest::TearDown();
  }

  PaintCounter counter;
  QueryDepth depth{counter};
  std::atomic<int> paintsAtFirstRequest = -1;
  std::unique_ptr<portal::FaultServer> portal_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(WindowDuringQuery, IsDrawnBeforeTheStartUpQueryAndWhileItWaits) {
  WriteFile("Configuration.ini", Gbk("[关注数]\r\nA=1\r\n[最近关注]\r\n1=fault-slow"));
  // Another window uncovering part of it meanwhile: a repaint is asked for.
  QTimer::singleShot(200, window_.get(), [this] { window_->update(); });
  const Text started = TextPath(std::filesystem::current_path());
  OverrideProgramDirectory(TextPath(Dir()));
  OnMainWindowCreated(*window_);
  OverrideProgramDirectory(started);
  EXPECT_GT(paintsAtFirstRequest.load(), 0);
  ASSERT_EQ(depth.paintsAtStart.size(), 1u);
  EXPECT_GT(depth.paintsAtEnd.at(0), depth.paintsAtStart.at(0));
  EXPECT_EQ(Form().titleLabel.Get(), "fault-slow(" + Gbk("测试") + ")");
}

// Whatever reaches the widgets while a query waits is dropped; a close waits for the query.
TEST_F(WindowDuringQuery, InputDuringAQueryStartsNoSecondQuery) {
  window_->show();
  CitySlots.Set(1, Gbk("岳阳"));
  bool visibleAtEnd = false;
  QTimer::singleShot(200, window_.get(), [this] {
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(window_->SearchBoxWidget(), &typed);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(window_->SearchBoxWidget(), &enter);
    Press(window_->FollowedPanelView(), QPoint(50, 31));
    Press(window_->Control("超级按钮_搜索"), QPoint(5, 5));
    window_->close();
  });
  Form().searchBox.Set("fault-slow");
  RunSearch();
  visibleAtEnd = window_->isVisible();
  EXPECT_EQ(depth.deepest, 1);
  EXPECT_EQ(portal_->CityRequests(), std::vector<std::string>{"fault-slow"});
  // Neither the typing nor the press on a row reached the search box.
  EXPECT_EQ(Form().searchBox.Get(), "");
  EXPECT_TRUE(window_->SearchBoxWidget()->text().isEmpty());
  EXPECT_TRUE(visibleAtEnd);
  // The close is carried out once the query has ended.
  QCoreApplication::processEvents();
  EXPECT_FALSE(window_->isVisible());
}

// A close while the page arrives cancels the query: its transfer ends at once, and the query
// draws, records and stores nothing before the window closes.
TEST_F(WindowDuringQuery, ACloseCancelsTheQueryBeforeItsPageArrived) {
  portal_->SetSlowDelay(std::chrono::milliseconds(4000));
  window_->show();
  const std::size_t forecastOps = Form().forecastPanel.Ops().size();
  QTimer::singleShot(300, window_.get(), [this] { window_->close(); });
  Form().searchBox.Set("fault-slow");
  const auto start = std::chrono::steady_clock::now();
  RunSearch();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(Form().titleLabel.Get(), "");
  EXPECT_EQ(Form().forecastPanel.Ops().size(), forecastOps);
  EXPECT_FALSE(std::filesystem::exists(Dir() / "Configuration.ini"));
  EXPECT_TRUE(portal_->IconRequests().empty());
  QCoreApplication::processEvents();
  EXPECT_FALSE(window_->isVisible());
}

// A screen reader's press arrives as a posted event, not as input, and so reaches the window
// while a query waits: on a row or on the search button, it does nothing then, as a click does.
TEST_F(WindowDuringQuery, AScreenReadersPressDuringAQueryChangesNothing) {
  WriteFile("Configuration.ini", Gbk("[关注数]\r\nA=2\r\n[最近关注]\r\n1=岳阳\r\n2=北京\r\n"));
  RefreshFollowedPanel(RefreshMode::Rows);
  window_->show();
  QCoreApplication::processEvents();
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window_->Control("画板_关注"));
  ASSERT_EQ(list->childCount(), 2);
  QAccessibleInterface* button =
      QAccessible::queryAccessibleInterface(window_->Control("超级按钮_搜索"));
  ASSERT_NE(button->actionInterface(), nullptr);
  Text boxAfterPresses = "not pressed";
  QTimer::singleShot(200, window_.get(), [&] {
    list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    boxAfterPresses = Form().searchBox.Get();
  });
  Form().searchBox.Set("fault-slow");
  RunSearch();
  EXPECT_EQ(boxAfterPresses, "");
  EXPECT_EQ(depth.deepest, 1);
  EXPECT_EQ(portal_->CityRequests(), std::vector<std::string>{"fault-slow"});
  EXPECT_EQ(Form().searchBox.Get(), "");
  EXPECT_TRUE(window_->SearchBoxWidget()->text().isEmpty());
}

}  // namespace
}  // namespace qc
