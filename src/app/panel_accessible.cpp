/*
 * Gives assistive technology a list view of the followed panel. A factory installed once hands
 * each PanelView that takes the pointer a FollowedList, and that list's children are
 * FollowedRowItem objects, one per row index. Items are made lazily and registered with
 * QAccessible, so a row index keeps one id. Each item reads FollowedRows() at every query, so its
 * name, bounds and validity follow the live rows. A press action goes to PanelView::ChooseRow only
 * while window input is not held.
 */
#include "app/panel_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

#include "app/gbk_unicode.h"
#include "app/panel_view.h"
#include "app/transfer_wait.h"
#include "followed/followed_rows.h"

namespace qc {
namespace {

class FollowedRowItem : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  FollowedRowItem(PanelView* view, int index) : view_(view), index_(index) {}

  // The QPointer becomes null once the view is destroyed. When the rows shrink, items past the new
  // count report invalid instead of being removed.
  bool isValid() const override { return view_ != nullptr && index_ < int(FollowedRows().size()); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_->window()->windowHandle(); }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(view_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid())
      return {};
    return FromGbk(FollowedRows()[size_t(index_)].name);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid())
      return {};
    const QRect row = view_->RowRect(index_);
    // RowRect is in the view's coordinates; accessibility wants screen coordinates, so the row's
    // top-left corner is mapped to global.
    return QRect(view_->mapToGlobal(row.topLeft()), row.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.focusable = true;
    state.selectable = true;
    // The row the keyboard is on counts as selected even without focus, and as focused only while
    // the view itself holds the keyboard focus.
    state.focused = view_->hasFocus() && view_->CurrentRow() == index_;
    state.selected = view_->CurrentRow() == index_;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The press action is the only extra interface an item exposes.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    // A press that arrives while a query waits would write its city into the search box the
    // query has just emptied, and its search would be dropped: like a click then, it does
    // nothing.
    if (name == pressAction() && isValid() && !WindowInputHeld())
      view_->ChooseRow(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<PanelView> view_;
  int index_;
};

class FollowedList : public QAccessibleWidget {
 public:
  explicit FollowedList(PanelView* view) : QAccessibleWidget(view, QAccessible::List) {}
  // The registry owns the items, so they are deleted through their ids.
  ~FollowedList() override {
    for (QAccessible::Id id : items_)
      QAccessible::deleteAccessibleInterface(id);
  }

  // The count follows the live row list; items made for higher indices stay registered but report
  // invalid.
  int childCount() const override { return int(FollowedRows().size()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount())
      return nullptr;
    return Item(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i) {
      if (Item(i) == child)
        return i;
    }
    return -1;
  }

 private:
  // One interface per row index, kept by the registry so that ids stay stable.
  QAccessibleInterface* Item(int index) const {
    // Fills the gap up to the requested index. For example, with 2 items made and index 4 asked
    // for, items 2, 3 and 4 are created, each fixed to its own index.
    while (int(items_.size()) <= index) {
      auto* item = new FollowedRowItem(static_cast<PanelView*>(widget()), int(items_.size()));
      QAccessible::registerAccessibleInterface(item);
      items_.push_back(QAccessible::uniqueId(item));
    }
    return QAccessible::accessibleInterface(items_[size_t(index)]);
  }
  mutable std::vector<QAccessible::Id> items_;
};

// PanelView has no meta-object of its own, so the factory is asked with QWidget's name.
QAccessibleInterface* PanelFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("QWidget"))
    return nullptr;
  auto* view = dynamic_cast<PanelView*>(object);
  // Panels that ignore the pointer get nullptr here, so Qt falls back to its plain widget
  // interface for them.
  if (view != nullptr && view->TakesPointer())
    return new FollowedList(view);
  return nullptr;
}

}  // namespace

void InstallPanelAccessibility() {
  // Guards against installing the same factory twice when this is called again.
  static bool installed = false;
  if (!installed) {
    QAccessible::installFactory(PanelFactory);
    installed = true;
  }
}

}  // namespace qc
