#pragma once
// Shows a DrawPanel's persistent image in the window, with the panel's border, and hands the
// pointer events of 画板_关注 that fall in its client area to its handlers, in client
// coordinates. Assistive technology reads the panel's heading as its name and the texts it
// shows as its description; on 画板_关注 the keyboard moves through the rows (Up, Down, Home,
// End) and chooses one (Enter, Space) as a press on it would.

#include <QWidget>
#include <optional>

#include <string_view>

#include "drawing/draw_panel.h"
#include "program/form_table.h"

namespace qc {

enum class PointerEvents { Ignored, Followed };

class PanelView : public QWidget {
 public:
  PanelView(const ControlSpec& spec, DrawPanel& panel, std::string_view heading,
            PointerEvents pointer, QWidget* parent);
  ~PanelView() override;

  // The tooltip's current text; shown while the pointer rests on the panel.
  void SetToolTipText(const QString& text);
  int Edge() const { return edge_; }

  bool TakesPointer() const { return pointer_ == PointerEvents::Followed; }
  // The row the keyboard is on (an index into FollowedRows()), or -1.
  int CurrentRow() const { return currentRow_; }
  void ChooseRow(int index);
  // The band of a row, in the view's coordinates.
  QRect RowRect(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The event's point in the panel's client coordinates; none on the border around them.
  std::optional<QPoint> ClientPoint(const QMouseEvent& event) const;

  DrawPanel& panel_;
  PointerEvents pointer_;
  int edge_;
  QString toolTip_;
  int currentRow_ = -1;
  bool descriptionPending_ = false;

  void ScheduleDescription();
  void UpdateDescription();
  void MoveToRow(int index);
};

}  // namespace qc
