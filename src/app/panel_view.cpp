#include "app/panel_view.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include "app/gbk_unicode.h"
#include "drawing/draw_panel_qt.h"
#include "followed/followed_rows.h"
#include "followed/panel_pointer.h"

namespace qc {
namespace {

// The tip shows its text literally: an ampersand or a "<" is not markup.
QString TipMarkup(const QString& text) {
  return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

}  // namespace

std::optional<QPoint> PanelView::ClientPoint(const QMouseEvent& event) const {
  const QPoint p = event.position().toPoint() - QPoint(edge_, edge_);
  // The border is the widget's, not the panel's: the platform sends the handlers only points of
  // the client area.
  if (p.x() < 0 || p.y() < 0 || p.x() >= panel_.Look().clientWidth ||
      p.y() >= panel_.Look().clientHeight)
    return std::nullopt;
  return p;
}

PanelView::PanelView(const ControlSpec& spec, DrawPanel& panel, std::string_view heading,
                     PointerEvents pointer, QWidget* parent)
    : QWidget(parent), panel_(panel), pointer_(pointer), edge_(spec.border == 0 ? 0 : 1) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (spec.pointer == Pointer::Hand)
    setCursor(Qt::PointingHandCursor);
  setMouseTracking(pointer_ == PointerEvents::Followed);
  setAccessibleName(QString::fromUtf8(heading.data(), qsizetype(heading.size())));
  UpdateDescription();
  panel_.SetChangedCallback([this] {
    update();
    ScheduleDescription();
  });
}

PanelView::~PanelView() {
  panel_.SetChangedCallback(nullptr);
}

void PanelView::SetToolTipText(const QString& text) {
  toolTip_ = text;
  // Keeps a visible tip in step with the text, as the platform's tooltip does while the pointer
  // rests on its tool.
  if (underMouse() && QToolTip::isVisible()) {
    if (text.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(QCursor::pos(), TipMarkup(text), this);
    }
  }
}

// A query draws a few hundred operations; the description is rebuilt once they are done, so a
// screen reader hears the new weather once rather than every step of it.
void PanelView::ScheduleDescription() {
  if (descriptionPending_)
    return;
  descriptionPending_ = true;
  QTimer::singleShot(0, this, [this] { UpdateDescription(); });
}

void PanelView::UpdateDescription() {
  descriptionPending_ = false;
  setAccessibleDescription(FromGbk(panel_.Texts().Description()));
  if (TakesPointer()) {
    const int rows = int(FollowedRows().size());
    if (currentRow_ >= rows)
      currentRow_ = rows - 1;
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

QRect PanelView::RowRect(int index) const {
  const std::vector<FollowedRow> rows = FollowedRows();
  if (index < 0 || index >= int(rows.size()))
    return {};
  // The recent rows' bands are 28 pixels around the press point; the nearby rows get the same.
  return QRect(edge_, edge_ + rows[size_t(index)].y - 14, width() - 2 * edge_, 28);
}

void PanelView::MoveToRow(int index) {
  currentRow_ = index;
  update();
  if (index >= 0) {
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
  }
}

void PanelView::ChooseRow(int index) {
  const std::vector<FollowedRow> rows = FollowedRows();
  if (index < 0 || index >= int(rows.size()))
    return;
  MoveToRow(index);
  ChooseFollowedRow(rows[size_t(index)]);
}

void PanelView::keyPressEvent(QKeyEvent* event) {
  const int rows = TakesPointer() ? int(FollowedRows().size()) : 0;
  if (rows == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Up:
      MoveToRow(std::max(0, currentRow_ - 1));
      break;
    case Qt::Key_Down:
      MoveToRow(std::min(rows - 1, currentRow_ + 1));
      break;
    case Qt::Key_Home:
      MoveToRow(0);
      break;
    case Qt::Key_End:
      MoveToRow(rows - 1);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      ChooseRow(std::clamp(currentRow_, 0, rows - 1));
      break;
    default:
      // Escape and the rest go to the window.
      QWidget::keyPressEvent(event);
  }
}

void PanelView::focusInEvent(QFocusEvent* event) {
  if (currentRow_ < 0 && TakesPointer() && !FollowedRows().empty())
    MoveToRow(0);
  update();
  QWidget::focusInEvent(event);
}

void PanelView::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

void PanelView::paintEvent(QPaintEvent*) {
  // The panel keeps its image at the screen's own pixel ratio, so its texts and lines are as
  // sharp as the rest of the window; moved to a screen of another ratio, it is painted anew.
  const qreal ratio = devicePixelRatioF();
  if (panel_.DeviceScale() != ratio)
    panel_.SetDeviceScale(ratio);
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, panel_.DeviceScale() != ratio);
  painter.drawImage(edge_, edge_, PanelPixels(panel_));
  // The keyboard's row, drawn over the panel's image and never into it.
  if (hasFocus() && currentRow_ >= 0) {
    painter.setPen(QPen(QColor(0x00, 0x60, 0xC0), 1, Qt::DotLine));
    painter.drawRect(RowRect(currentRow_).adjusted(1, 0, -2, -1));
  }
  if (edge_ != 0) {
    // A shallow sunken edge: grey above and to the left, white below and to the right.
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(Qt::white);
    painter.drawLine(1, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 1, width() - 1, height() - 1);
  }
}

void PanelView::mouseMoveEvent(QMouseEvent* event) {
  if (pointer_ != PointerEvents::Followed)
    return;
  if (const std::optional<QPoint> p = ClientPoint(*event))
    OnFollowedPanelMouseMove(p->x(), p->y());
}

void PanelView::mousePressEvent(QMouseEvent* event) {
  if (pointer_ != PointerEvents::Followed || event->button() != Qt::LeftButton)
    return;
  if (const std::optional<QPoint> p = ClientPoint(*event))
    OnFollowedPanelLeftDown(p->x(), p->y());
}

bool PanelView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && pointer_ == PointerEvents::Followed) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (toolTip_.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), TipMarkup(toolTip_), this);
    }
    return true;
  }
  return QWidget::event(event);
}

}  // namespace qc
