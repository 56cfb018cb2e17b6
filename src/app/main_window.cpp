#include "app/main_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <vector>

#include "app/gbk_unicode.h"
#include "app/panel_accessible.h"
#include "app/panel_view.h"
#include "app/picture_widgets.h"
#include "app/refresh_feed.h"
#include "app/search_box.h"
#include "app/transfer_wait.h"
#include "program/form_table.h"
#include "program/search_entry.h"

namespace qc {
namespace {

QColor ToQColor(Colour c) {
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// The label font: 宋体 maps to the installed Song face, the default GUI font to a sans face
// with CJK coverage.
QFont LabelFont(const ControlSpec& spec) {
  QFont font;
  if (spec.font && spec.font->face == "宋体") {
    font.setFamilies({QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei")});
  } else {
    font.setFamilies({QStringLiteral("WenQuanYi Zen Hei")});
  }
  font.setPixelSize(spec.font ? spec.font->pixelHeight : 12);
  font.setWeight(spec.font && spec.font->bold ? QFont::Bold : QFont::Normal);
  return font;
}

// A label is one line: a line break in a page's title or region text would split it into two
// clipped halves, so the breaks are left out, as the platform's single-line drawing does.
QString OneLine(const Text& text) {
  QString line = FromGbk(text);
  line.remove(QLatin1Char('\r'));
  line.remove(QLatin1Char('\n'));
  return line;
}

QLabel* MakeLabel(const ControlSpec& spec, TextValue& value, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  label->setFont(LabelFont(spec));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ToQColor(spec.textColour));
  label->setPalette(palette);
  label->setText(OneLine(value.Get()));
  value.SetChangedCallback([label](const Text& text) { label->setText(OneLine(text)); });
  return label;
}

}  // namespace

MainWindow::MainWindow(FormState& form)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      form_(form),
      background_(LoadFormPictures(kWindowPicture)) {
  setFixedSize(kClientWidth, kClientHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The nearby rows' tips show whenever the pointer rests on the panel, active window or not.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  QIcon icon;
  for (const char* name : {"window_icon_32.png", "window_icon_64.png"}) {
    const QImage image = FormPicture(name);
    if (!image.isNull())
      icon.addPixmap(QPixmap::fromImage(image));
  }
  setWindowIcon(icon);
  InstallPanelAccessibility();

  // Parents come after their children in the form, so the picture boxes are made first.
  const auto table = FormControlsTable();
  std::vector<const ControlSpec*> order;
  for (auto it = table.rbegin(); it != table.rend(); ++it)
    order.push_back(&*it);

  for (const ControlSpec* spec : order) {
    QWidget* parent = spec->parent == kWindowName ? this : controls_.find(spec->parent)->second;
    QWidget* widget = nullptr;
    switch (spec->kind) {
      case ControlKind::PicBox:
        widget = new PicBox(*spec, parent);
        break;
      case ControlKind::SuperBtn: {
        auto* button = new SuperBtn(*spec, parent);
        if (spec->name == "超级按钮_搜索")
          // Only a screen reader's press can click it while a query waits; it is dropped, as a
          // click is.
          connect(button, &QAbstractButton::clicked, [] {
            if (!WindowInputHeld())
              RunSearch();
          });
        widget = button;
        break;
      }
      case ControlKind::EditBox:
        searchBox_ = new SearchBox(*spec, form_.searchBox, parent);
        widget = searchBox_;
        break;
      case ControlKind::TransLabel:
        widget = MakeLabel(*spec, spec->name == "透明标签1" ? form_.titleLabel : form_.regionLabel,
                           parent);
        break;
      case ControlKind::DrawPanel: {
        NamedPanel ofSpec = NamedPanels(form_)[3];
        for (const NamedPanel& named : NamedPanels(form_)) {
          if (named.name == spec->name)
            ofSpec = named;
        }
        DrawPanel& panel = *ofSpec.panel;
        const bool followed = &panel == &form_.followedPanel;
        auto* view =
            new PanelView(*spec, panel, ofSpec.heading,
                          followed ? PointerEvents::Followed : PointerEvents::Ignored, parent);
        if (followed)
          followedView_ = view;
        widget = view;
        break;
      }
    }
    widget->setGeometry(spec->left, spec->top, spec->width, spec->height);
    if (widget == followedView_) {
      // Not a tab stop of the form, but the keyboard must reach the rows.
      widget->setFocusPolicy(Qt::TabFocus);
    } else if (spec->kind != ControlKind::EditBox && spec->kind != ControlKind::SuperBtn) {
      widget->setFocusPolicy(Qt::NoFocus);
    }
    widget->setObjectName(QString::fromUtf8(spec->name.data(), spec->name.size()));
    const std::string_view spoken = AccessibleName(*spec);
    if (!spoken.empty())
      widget->setAccessibleName(QString::fromUtf8(spoken.data(), qsizetype(spoken.size())));
    controls_.emplace(std::string(spec->name), widget);
  }
  // Earlier controls of the form lie above later ones.
  for (const ControlSpec* spec : order)
    controls_.find(spec->name)->second->raise();

  // Tab order follows the form: the search box, then the search button and the three others.
  QWidget* previous = nullptr;
  for (const ControlSpec& spec : table) {
    if (!spec.tabStop)
      continue;
    QWidget* widget = controls_.find(spec.name)->second;
    if (previous != nullptr)
      setTabOrder(previous, widget);
    previous = widget;
  }
  if (previous != nullptr)
    setTabOrder(previous, followedView_);

  form_.caption.SetChangedCallback([this](const Text& text) { setWindowTitle(FromGbk(text)); });
  form_.tooltip.SetChangedCallback(
      [this](const Text& text) { followedView_->SetToolTipText(FromGbk(text)); });
  // While the window lives it queries its city again now and then (program/window_refresh.h).
  new RefreshFeed(this);
}

MainWindow::~MainWindow() {
  form_.caption.SetChangedCallback(nullptr);
  form_.tooltip.SetChangedCallback(nullptr);
  form_.titleLabel.SetChangedCallback(nullptr);
  form_.regionLabel.SetChangedCallback(nullptr);
}

QWidget* MainWindow::Control(std::string_view name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

void MainWindow::Centre() {
  const QScreen* screen =
      this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr)
    return;
  const QRect available = screen->availableGeometry();
  const QSize outer = frameGeometry().size().expandedTo(QSize(kWindowWidth, kWindowHeight));
  move(available.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

void MainWindow::FixSizeCentreAndShow() {
  // The frame belongs to the window manager; the client area is the fixed 698 x 489 inside the
  // 704 x 517 window.
  setFixedSize(kClientWidth, kClientHeight);
  Centre();
  show();
  // The first query follows at once and may take seconds; the window is drawn before it, not
  // left blank until it ends.
  PaintNow(*this);
}

void MainWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  const QImage& background = background_.For(devicePixelRatioF());
  if (!background.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), background);
  }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace qc
