// The tree view's widget. Mouse and drag events reach the model in twips from the top left of
// the rows' area, buttons and shift keys as Windows numbers them (Qt's own bits are the same:
// left 1, right 2, middle 4; copy 1, move 2). Where the model changes during a press, the rows
// are made again before the widget acts on the press, so the expand button it acts on is the
// node's current one.
#include "tree_widget.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <unordered_map>

#include "forms/application.h"
#include "forms/tree_view.h"
#include "key_codes.h"
#include "mime_data.h"
#include "text_1252.h"
#include "tree_display.h"

namespace forms::qt {
namespace {

constexpr int node_role = Qt::UserRole + 1;

int16_t buttons_of(Qt::MouseButtons buttons) { return static_cast<int16_t>(buttons.toInt() & 7); }
int32_t effects_of(Qt::DropActions actions) { return static_cast<int32_t>(actions.toInt()) & (drop_copy | drop_move); }
Qt::DropActions actions_of(int32_t effects) { return Qt::DropActions::fromInt(effects & (drop_copy | drop_move)); }

class TreeWidget;

// How the rows' helpers, which live as long as the rows, reach the model: through the widget
// while both are there, else not at all (a closing window still commits an open edit).
using TreeLink = std::shared_ptr<TreeWidget *>;
TreeView *model_of(const TreeLink &link);

// The rows, with label edits that go through the model: an edit starts only when the model's
// edit runs (StartLabelEdit, or the user's click with automatic label editing) and its end is
// the model's AfterLabelEdit, which decides on the text.
class ShownTree final : public QTreeWidget {
 public:
  explicit ShownTree(QWidget *parent) : QTreeWidget(parent) {}
  void link(TreeLink link) { link_ = std::move(link); }
  bool editing() const { return state() == EditingState; }

 protected:
  bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override {
    TreeView *tree = model_of(link_);
    if (tree == nullptr) return false;
    // The user's click on a selected label comes back from Qt's timer as an edit of every
    // trigger, as the program's own does; only the model knows whether its edit runs already.
    if (trigger == AllEditTriggers && !tree->label_editing() && !tree->user_begin_label_edit()) return false;
    return QTreeWidget::edit(index, trigger, event);
  }
  void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override {
    QTreeWidget::closeEditor(editor, hint);
    // Not committed first: the user left the edit.
    TreeView *tree = model_of(link_);
    if (tree != nullptr && tree->label_editing()) tree->user_cancel_label_edit();
  }

 private:
  TreeLink link_;
};

class LabelEditor final : public QStyledItemDelegate {
 public:
  LabelEditor(TreeLink link, QObject *parent) : QStyledItemDelegate(parent), link_(std::move(link)) {}
  void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const override {
    TreeView *tree = model_of(link_);
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (tree != nullptr && line != nullptr) tree->user_end_label_edit(to_1252(line->text()));
  }

 private:
  TreeLink link_;
};

// The user's keys, mouse and drops on the rows.
class TreeEvents final : public QObject {
 public:
  TreeEvents(TreeLink link, QObject *parent) : QObject(parent), link_(std::move(link)) {}

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  TreeLink link_;
  // What is dragged over the rows, as it was last seen: a drag leaving tells it again.
  struct Over {
    DataObject data;
    int16_t button = 0, shift = 0;
    int32_t x = 0, y = 0;
  } over_;
};

class TreeWidget final : public ControlWidget, public TreeDisplay {
 public:
  TreeWidget(TreeView &tree, QWidget *parent)
      : ControlWidget(tree, new ShownTree(parent)), tree_(tree) {
    ShownTree *shown = rows();
    shown->link(link_);
    shown->setHeaderHidden(true);
    // As wide as its longest label, so that labels past the right edge scroll into view.
    shown->header()->setStretchLastSection(false);
    shown->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Whether a drop is taken is the model's to say, at each drag.
    shown->viewport()->setAcceptDrops(true);
    shown->setExpandsOnDoubleClick(false);
    // Moves reach MouseMove with no button held too.
    shown->setMouseTracking(true);
    shown->setItemDelegate(new LabelEditor(link_, shown));
    auto *events = new TreeEvents(link_, shown);
    shown->installEventFilter(events);
    shown->viewport()->installEventFilter(events);
    QObject::connect(shown, &QTreeWidget::itemClicked, &guard_, [this](QTreeWidgetItem *item) {
      if (Node *node = node_of(item)) tree_.user_click_node(*node);
    });
    QObject::connect(shown, &QTreeWidget::itemChanged, &guard_, [this](QTreeWidgetItem *item) {
      Node *node = node_of(item);
      if (node != nullptr && (item->checkState(0) == Qt::Checked) != node->get_Checked()) tree_.user_click_check(*node);
    });
    // The keys that move the selection move the model's; the mouse selects by its click.
    QObject::connect(shown, &QTreeWidget::currentItemChanged, &guard_, [this](QTreeWidgetItem *current) {
      Node *node = node_of(current);
      if (!mouse_held_ && node != nullptr && node != tree_.get_SelectedItem()) tree_.put_SelectedItem(node);
    });
    QObject::connect(shown, &QTreeWidget::itemExpanded, &guard_, [this](QTreeWidgetItem *item) { toggled(item, true); });
    QObject::connect(shown, &QTreeWidget::itemCollapsed, &guard_, [this](QTreeWidgetItem *item) { toggled(item, false); });
    QScrollBar *across = shown->horizontalScrollBar();
    QObject::connect(across, &QScrollBar::actionTriggered, &guard_, [this, across] {
      // The position has moved, the value not yet: a message swallowed keeps the old one.
      if (!gone() && !tree_.user_message(wm_hscroll)) across->setSliderPosition(across->value());
    });
  }

  ~TreeWidget() override { *link_ = nullptr; }
  TreeWidget(const TreeWidget &) = delete;
  TreeWidget &operator=(const TreeWidget &) = delete;

  TreeView &tree() const { return tree_; }
  ShownTree *rows() const { return static_cast<ShownTree *>(widget()); }

  // The node of item, while the rows show the model's current nodes.
  Node *node_of(QTreeWidgetItem *item) const {
    if (item == nullptr || gone() || built_ != tree_.revision()) return nullptr;
    return reinterpret_cast<Node *>(item->data(0, node_role).value<quintptr>());
  }

  int32_t twips_x(QPointF at) const { return static_cast<int32_t>(at.x()) * Screen::TwipsPerPixelX(); }
  int32_t twips_y(QPointF at) const { return static_cast<int32_t>(at.y()) * Screen::TwipsPerPixelY(); }

  bool node_at(int32_t x, int32_t y, Node *&node) const override {
    if (built_ != tree_.revision() || !rows()->isVisible()) return false;
    QPoint at(x / Screen::TwipsPerPixelX(), y / Screen::TwipsPerPixelY());
    QTreeWidgetItem *item = rows()->itemAt(at);
    // The row's rectangle starts where its check box, icon or label does.
    node = item != nullptr && at.x() >= rows()->visualItemRect(item).left() ? node_of(item) : nullptr;
    return true;
  }

  int32_t run_drag(const DataObject &data, int32_t allowed_effects) override {
    auto *drag = new QDrag(rows());
    drag->setMimeData(to_mime_data(data));
    auto feedback = [this, drag](Qt::DropAction action) {
      // Without the default cursors, the screen's pointer (the one the drag set) stays.
      if (tree_.user_drag_feedback(effects_of(action))) return;
      if (const QCursor *pointer = QGuiApplication::overrideCursor()) {
        for (Qt::DropAction each : {Qt::CopyAction, Qt::MoveAction, Qt::IgnoreAction}) drag->setDragCursor(pointer->pixmap(), each);
      }
    };
    QObject::connect(drag, &QDrag::actionChanged, rows(), feedback);
    Qt::DropActions allowed = actions_of(allowed_effects);
    Qt::DropAction first = allowed & Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction;
    feedback(first);
    return effects_of(drag->exec(allowed, first));
  }

  // Applies what the model's handlers changed before the widget goes on with the user's action.
  void catch_up() { apply_pending(); }
  // A button is down on the rows.
  void hold_mouse(bool held) { mouse_held_ = held; }

 protected:
  void refresh_own() override {
    ShownTree *shown = rows();
    shown->setIndentation(static_cast<int>(tree_.Indentation / Screen::TwipsPerPixelX()));
    shown->setEditTriggers(tree_.LabelEdit == tvw_automatic ? QAbstractItemView::SelectedClicked
                                                            : QAbstractItemView::NoEditTriggers);
    // An open edit keeps its row until it ends; the rows follow then.
    if (built_ != tree_.revision() && !(shown->editing() && tree_.label_editing())) rebuild();
    show_marks();
    Node *selected = tree_.get_SelectedItem();
    QTreeWidgetItem *editable = built_ == tree_.revision() ? item_of(selected) : nullptr;
    if (tree_.label_editing() && !shown->editing() && editable != nullptr) shown->editItem(editable);
    shown->viewport()->update();
  }

 private:
  void toggled(QTreeWidgetItem *item, bool expanded) {
    Node *node = node_of(item);
    if (node != nullptr && node->get_Expanded() != expanded) tree_.user_toggle(*node);
  }

  void rebuild() {
    ShownTree *shown = rows();
    int across = shown->horizontalScrollBar()->value(), down = shown->verticalScrollBar()->value();
    shown->clear();
    items_.clear();
    add_siblings(shown->invisibleRootItem(), tree_.get_Nodes().first_root());
    built_ = tree_.revision();
    shown->horizontalScrollBar()->setValue(across);
    shown->verticalScrollBar()->setValue(down);
  }

  void add_siblings(QTreeWidgetItem *parent, Node *first) {
    for (Node *node = first; node != nullptr; node = node->Next()) {
      auto *item = new QTreeWidgetItem(parent, QStringList(from_1252(node->get_Text())));
      item->setData(0, node_role, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
      item->setFlags(item->flags() | Qt::ItemIsEditable);
      const com::Variant &image =
          node->get_Expanded() && !node->get_ExpandedImage().is_empty() ? node->get_ExpandedImage() : node->get_Image();
      item->setIcon(0, icon_of(tree_.get_ImageList(), image));
      if (tree_.Checkboxes) item->setCheckState(0, node->get_Checked() ? Qt::Checked : Qt::Unchecked);
      items_.emplace(node, item);
      add_siblings(item, node->Child());
      item->setExpanded(node->get_Expanded());
    }
  }

  // The selected node, and the drop highlight drawn as selected while a drag is over it.
  void show_marks() {
    if (built_ != tree_.revision()) return;
    ShownTree *shown = rows();
    Node *selected = tree_.get_SelectedItem(), *highlight = tree_.get_DropHighlight();
    if (QTreeWidgetItem *current = item_of(selected)) shown->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    shown->clearSelection();
    if (QTreeWidgetItem *marked = item_of(highlight != nullptr ? highlight : selected)) marked->setSelected(true);
  }

  QTreeWidgetItem *item_of(Node *node) const {
    auto found = items_.find(node);
    return found == items_.end() ? nullptr : found->second;
  }

  TreeLink link_ = std::make_shared<TreeWidget *>(this);
  TreeView &tree_;
  // Ends the connections of the rows' signals with the widget, while the rows stay a moment.
  QObject guard_;
  std::unordered_map<Node *, QTreeWidgetItem *> items_;
  uint64_t built_ = ~uint64_t{0};
  bool mouse_held_ = false;
};

TreeView *model_of(const TreeLink &link) {
  TreeWidget *owner = *link;
  return owner == nullptr || owner->gone() ? nullptr : &owner->tree();
}

bool TreeEvents::eventFilter(QObject *watched, QEvent *event) {
  if (model_of(link_) == nullptr) return false;
  TreeWidget &owner = **link_;
  TreeView &tree = owner.tree();
  ShownTree *rows = owner.rows();
  if (watched == rows) {
    if (event->type() != QEvent::KeyPress) return false;
    // Keys reach KeyDown as Windows key codes before the tree handles them.
    auto *key = static_cast<QKeyEvent *>(event);
    int16_t code = windows_key_code(key->key());
    return code != 0 && !tree.user_key_down(code, shift_state(key->modifiers()));
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
      auto *mouse = static_cast<QMouseEvent *>(event);
      int32_t x = owner.twips_x(mouse->position()), y = owner.twips_y(mouse->position());
      int16_t shift = shift_state(mouse->modifiers());
      bool swallowed = false;
      if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
        // The window's double-click message: the model decides, the rows never see it.
        tree.user_double_click(x, y);
        swallowed = true;
      } else if (event->type() == QEvent::MouseMove) {
        tree.user_mouse(MouseAction::move, buttons_of(mouse->buttons()), shift, x, y);
      } else {
        MouseAction action = event->type() == QEvent::MouseButtonRelease ? MouseAction::up : MouseAction::down;
        tree.user_mouse(action, buttons_of(mouse->button()), shift, x, y);
      }
      owner.hold_mouse(mouse->buttons() != Qt::NoButton);
      owner.catch_up();
      // What a press showed as selected goes back to the model's selection, unless a click chose.
      if (event->type() == QEvent::MouseButtonRelease) owner.refresh();
      return swallowed;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto *drop = static_cast<QDropEvent *>(event);
      if (!tree.takes_drops()) {
        drop->ignore();
        return true;
      }
      over_ = {to_data_object(*drop->mimeData()), buttons_of(drop->buttons()), shift_state(drop->modifiers()),
               owner.twips_x(drop->position()), owner.twips_y(drop->position())};
      int32_t offered = effects_of(drop->possibleActions()), effect = drop_none;
      if (event->type() == QEvent::Drop) {
        effect = tree.user_drop(over_.data, offered, over_.button, over_.shift, over_.x, over_.y);
      } else {
        int16_t state = event->type() == QEvent::DragEnter ? drag_enter : drag_over;
        effect = tree.user_drag_over(over_.data, offered, over_.button, over_.shift, over_.x, over_.y, state);
      }
      effect &= offered;
      if (effect == drop_none) {
        // Entering is taken whatever the effect, so that the moves over the rows come too.
        drop->setDropAction(Qt::IgnoreAction);
        if (event->type() == QEvent::DragEnter) drop->accept();
        else drop->ignore();
      } else {
        drop->setDropAction(effect & drop_move ? Qt::MoveAction : Qt::CopyAction);
        drop->accept();
      }
      owner.catch_up();
      return true;
    }
    case QEvent::DragLeave: {
      if (!tree.takes_drops()) return true;
      tree.user_drag_over(over_.data, drop_none, over_.button, over_.shift, over_.x, over_.y, drag_leave);
      owner.catch_up();
      return true;
    }
    default: return false;
  }
}

}  // namespace

std::unique_ptr<ControlWidget> make_tree_widget(TreeView &tree, QWidget *parent) {
  return std::make_unique<TreeWidget>(tree, parent);
}

}  // namespace forms::qt
