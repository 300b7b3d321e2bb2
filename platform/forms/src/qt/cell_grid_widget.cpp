// The cell grid's widget: a table view over the grid's lines that shows what the grid holds and
// never asks for a line itself (a paint must not wait on the grid's owner). The user's keys,
// mouse, scrolls, column resizes and drops reach the model, which moves the current cell, opens
// the editor and asks for lines; the widget then shows the model again. Positions reach the
// model in twips from the grid's top left corner, header bands included.
#include "cell_grid_widget.h"

#include <QAbstractTableModel>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include "forms/application.h"
#include "forms/cell_grid.h"
#include "key_codes.h"
#include "mime_data.h"
#include "text_1252.h"
#include "screen_pixels.h"

namespace forms::qt {
namespace {

// An OLE colour: blue, green, red from the low byte up, or a system colour by its index.
QColor colour_of(int32_t colour, const QPalette &palette) {
  // The high bit marks a system colour, whose index is the low byte: 0x80000005 gives the
  // palette's Base. Without it 0x00FF0000 is pure blue, since red is the low byte.
  if (static_cast<uint32_t>(colour) & 0x80000000u) {
    switch (colour & 0xFF) {
      case 5: return palette.color(QPalette::Base);
      case 8: return palette.color(QPalette::Text);
      case 15: return palette.color(QPalette::Button);
      default: return palette.color(QPalette::ButtonText);
    }
  }
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Holds no copy of the cells: each request reads the grid at that moment, so the view only has to
// be told what to ask for again. A valid parent has no rows or columns, as Qt expects of a table.
class Lines final : public QAbstractTableModel {
 public:
  Lines(CellGrid &grid, QObject *parent) : QAbstractTableModel(parent), grid_(grid) {}
  int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : grid_.get_LineCount(); }
  int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : grid_.ColumnCount(); }
  QVariant data(const QModelIndex &index, int role) const override {
    if (!index.isValid()) return {};
    switch (role) {
      case Qt::DisplayRole: return from_1252(grid_.shown_text(index.row(), index.column()));
      case Qt::BackgroundRole: return colour_of(grid_.get_CellBackColor(index.row(), index.column()), palette());
      case Qt::ForegroundRole: return colour_of(grid_.get_CellForeColor(index.row(), index.column()), palette());
      default: return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    // A section past the grid's count gets an empty value, so the grid is not asked for a line or
    // column it does not have.
    if (orientation == Qt::Vertical) return section < grid_.get_LineCount() ? from_1252(grid_.get_LineHeader(section)) : QVariant();
    if (section >= grid_.ColumnCount()) return {};
    return from_1252(grid_.get_ColumnTitle(section)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  }
  // A reset makes the view drop its selection and current index, so refresh_own sets both again
  // afterwards.
  void reset() {
    beginResetModel();
    endResetModel();
  }
  // Only the shown lines are painted again: the others are painted when they come into view.
  void contents_changed() {
    if (rowCount({}) == 0 || columnCount({}) == 0) return;
    int first = grid_.get_FirstShownLine();
    // Cut off at the last line: with 100 lines, the first shown 95 and ten shown, the range is 95
    // to 99. A first line past the end leaves nothing to repaint.
    int last = std::min(rowCount({}), first + grid_.ShownLineCount()) - 1;
    if (last < first) return;
    emit dataChanged(index(first, 0), index(last, columnCount({}) - 1));
    emit headerDataChanged(Qt::Vertical, first, last);
    emit headerDataChanged(Qt::Horizontal, 0, columnCount({}) - 1);
  }

 private:
  static QPalette palette() { return QPalette(); }
  CellGrid &grid_;
};

// Joins the table view to the grid in both directions: refresh_own copies the grid's state to the
// view, and the event filter and signal handlers pass the user's actions to the grid. It is a
// QObject so that it can filter events and so that its connections end with it.
class CellGridWidget final : public ControlWidget, public QObject {
 public:
  CellGridWidget(CellGrid &grid, QWidget *parent)
      : ControlWidget(grid, new QTableView(parent)), grid_(grid), lines_(new Lines(grid, table())) {
    QTableView *shown = table();
    shown->setModel(lines_);
    shown->setFrameShape(QFrame::NoFrame);
    // The view neither selects nor edits on its own. The marks come from refresh_own through the
    // selection model, which this mode does not stop, and editing uses editor_.
    shown->setSelectionMode(QAbstractItemView::NoSelection);
    shown->setEditTriggers(QAbstractItemView::NoEditTriggers);
    shown->setWordWrap(false);
    shown->horizontalHeader()->setSectionsClickable(false);
    shown->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    shown->verticalHeader()->setSectionsClickable(false);
    shown->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets the grid's line height apply even where the style's minimum is larger.
    shown->verticalHeader()->setMinimumSectionSize(1);
    shown->viewport()->setAcceptDrops(true);
    shown->setMouseTracking(true);
    // Keys arrive at the table, but mouse events and drops arrive at the viewports of the cells
    // and headers, so all four are watched.
    for (QObject *watched : {static_cast<QObject *>(shown), static_cast<QObject *>(shown->viewport()),
                             static_cast<QObject *>(shown->horizontalHeader()->viewport()),
                             static_cast<QObject *>(shown->verticalHeader()->viewport())}) {
      watched->installEventFilter(this);
    }
    // A child of the viewport, so that the cell rectangle from visualRect serves as its geometry
    // unchanged.
    editor_ = new QLineEdit(shown->viewport());
    editor_->setFrame(false);
    editor_->hide();
    editor_->installEventFilter(this);
    // textEdited fires for the user's edits and not for setText, so the text that show_editor sets
    // is not reported back to the grid.
    QObject::connect(editor_, &QLineEdit::textEdited, this, [this](const QString &text) {
      if (!gone()) grid_.user_editor_changed(to_1252(text), editor_->cursorPosition());
    });
    list_ = new QListWidget(shown->viewport());
    list_->hide();
    // Without focus of its own, the list leaves the keys with the editor while the user clicks in
    // it.
    list_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
      if (!gone()) grid_.user_choose(list_->row(item));
    });
    QObject::connect(shown->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
      if (!gone() && !applying_) grid_.user_scroll(value);
    });
    QObject::connect(shown->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
      if (!gone() && !applying_) grid_.user_scroll_columns(value);
    });
    QObject::connect(shown->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
      if (!gone() && !applying_) grid_.user_resize_column(column, width * Screen::TwipsPerPixelX());
    });
  }

 protected:
  void refresh_own() override {
    QTableView *shown = table();
    // While this is set, the scroll and column signals caused by the calls below are not passed to
    // the grid as the user's doing.
    applying_ = true;
    shown->setUpdatesEnabled(grid_.get_Redraw());
    // Done before scrolling and marking: a layout resets the model, which would undo both.
    if (laid_out_ != grid_.layout_revision()) lay_out();
    else lines_->contents_changed();
    shown->verticalScrollBar()->setValue(grid_.get_FirstShownLine());
    shown->horizontalScrollBar()->setValue(grid_.get_FirstShownColumn());
    QItemSelectionModel *marks = shown->selectionModel();
    marks->clearSelection();
    int32_t line1 = 0, column1 = 0, line2 = 0, column2 = 0;
    if (grid_.GetSelection(line1, column1, line2, column2)) {
      marks->select(QItemSelection(lines_->index(std::min(line1, line2), std::min(column1, column2)),
                                   lines_->index(std::max(line1, line2), std::max(column1, column2))),
                    QItemSelectionModel::Select);
    }
    QModelIndex current = lines_->index(grid_.get_CurrentLine(), grid_.get_CurrentColumn());
    // NoUpdate moves the current cell without touching the selection just made.
    if (current.isValid()) marks->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    // Comes last because the editor's place depends on the scroll position and the column widths.
    show_editor(current);
    applying_ = false;
  }

  // Returning true keeps the event from the widget it was meant for; false lets that widget handle
  // it as usual.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (gone()) return false;
    QTableView *shown = table();
    // Keys typed before the editor shows are the editor's too.
    if (watched == editor_ || (watched == shown && grid_.editing())) return editor_event(event);
    // Only presses are taken here; other events of the table itself go on to it.
    if (watched == shown) return event->type() == QEvent::KeyPress && grid_key(static_cast<QKeyEvent *>(event));
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease: return mouse(watched, static_cast<QMouseEvent *>(event));
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop: {
        // Drags over a header are left to Qt; only the cells take drops.
        if (watched != shown->viewport()) return false;
        auto *drop = static_cast<QDropEvent *>(event);
        DataObject data = to_data_object(*drop->mimeData());
        QPointF at = twips(watched, drop->position());
        if (event->type() == QEvent::Drop) {
          grid_.user_drop(data, static_cast<float>(at.x()), static_cast<float>(at.y()));
          drop->acceptProposedAction();
        } else if (grid_.user_drag_over(data, static_cast<float>(at.x()), static_cast<float>(at.y())) != drop_none) {
          drop->setDropAction(Qt::CopyAction);
          drop->accept();
        } else {
          drop->ignore();
        }
        return true;
      }
      default: return false;
    }
  }

 private:
  QTableView *table() const { return static_cast<QTableView *>(widget()); }

  void lay_out() {
    QTableView *shown = table();
    // The reset comes first, so that the view knows the new columns before their widths and hidden
    // states are set.
    lines_->reset();
    laid_out_ = grid_.layout_revision();
    shown->horizontalHeader()->setFixedHeight(pixels_y(grid_.get_ColumnHeaderHeight()));
    shown->verticalHeader()->setFixedWidth(pixels_x(grid_.get_RowHeaderWidth()));
    shown->verticalHeader()->setDefaultSectionSize(pixels_y(grid_.get_LineHeight()));
    for (int32_t column = 0; column < grid_.ColumnCount(); ++column) {
      shown->setColumnWidth(column, pixels_x(grid_.get_ColumnWidth(column)));
      shown->setColumnHidden(column, grid_.get_ColumnHidden(column));
    }
  }

  void show_editor(const QModelIndex &current) {
    QTableView *shown = table();
    if (!grid_.editing() || !current.isValid()) {
      // Read before hiding, since a hidden widget loses the focus. The table takes it back only if
      // the editor had it, so a refresh does not pull the focus from another control.
      bool had_focus = editor_->hasFocus();
      editor_->hide();
      list_->hide();
      if (had_focus) shown->setFocus();
      return;
    }
    QRect cell = shown->visualRect(current);
    editor_->setGeometry(cell);
    QString text = from_1252(grid_.get_EditorText());
    // Set only when it differs, because setText also clears the undo history and moves the cursor.
    if (editor_->text() != text) editor_->setText(text);
    editor_->setCursorPosition(grid_.get_CaretPosition());
    // After the cursor, since setting the cursor position clears a selection.
    if (grid_.get_SelectionLength() > 0) editor_->setSelection(grid_.get_CaretPosition(), grid_.get_SelectionLength());
    editor_->show();
    editor_->setFocus();
    if (!grid_.DropDownOpen()) {
      list_->hide();
      return;
    }
    list_->clear();
    for (const std::string &item : grid_.choice_items(current.column())) list_->addItem(from_1252(item));
    list_->setCurrentRow(grid_.drop_down_index());
    // At most eight rows show and the rest scroll: twelve items of 20 pixels give a height of 8 *
    // 20 + 4 = 164.
    int rows = std::min(list_->count(), 8);
    list_->setGeometry(cell.left(), cell.bottom() + 1, std::max(cell.width(), 120), rows * list_->sizeHintForRow(0) + 4);
    list_->show();
    list_->raise();
  }

  // Keys on the grid: KeyDown first; a character the key leaves opens the editor with it.
  bool grid_key(QKeyEvent *key) {
    int16_t shift = shift_state(key->modifiers());
    int16_t code = windows_key_code(key->key());
    if (code != 0 && !grid_.user_key_down(code, shift)) return true;
    QString text = key->text();
    // Whether the grid is editing is asked after user_key_down, which may have opened the editor.
    // A key whose shift state has bit 2 or 4 set is not taken as a character.
    if (!grid_.editing() && text.size() == 1 && text[0].isPrint() && !(shift & 6)) grid_.user_key_press(to_1252(text)[0]);
    // Taken in every case, so the table's own key navigation never moves the current cell behind
    // the grid's back.
    return true;
  }

  // Passes the editor's keys to the grid in the order key down, key press, key up. A key down that
  // the grid consumes gives no key press. Events other than keys are left to the widget.
  bool editor_event(QEvent *event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    int16_t shift = shift_state(key->modifiers());
    // The editor's own clipboard and selection keys act on its text in place.
    if (shift == 2 && (key->key() == Qt::Key_C || key->key() == Qt::Key_V || key->key() == Qt::Key_X || key->key() == Qt::Key_A)) {
      return false;
    }
    int16_t code = windows_key_code(key->key());
    if (event->type() == QEvent::KeyRelease) {
      // Qt sends a release for each repeat of a held key; skipping those leaves one key up for the
      // real release.
      if (code != 0 && !key->isAutoRepeat()) grid_.user_editor_key_up(code, shift);
      return true;
    }
    if (code != 0 && !grid_.user_editor_key_down(code, shift)) return true;
    QString text = key->text();
    // Backspace has no printable text, so the test below would drop it.
    if (code == 8) grid_.user_editor_key_press('\b');
    else if (text.size() == 1 && text[0].isPrint() && !(shift & 6)) grid_.user_editor_key_press(to_1252(text)[0]);
    // The line edit does not insert the character itself: the grid decides what becomes of it, and
    // show_editor shows the result.
    return true;
  }

  QPointF twips(QObject *watched, QPointF at) const {
    // Mapped to the whole table, so the headers count: with a 40 pixel row header and a 20 pixel
    // column header, the viewport's point (10, 5) is (50, 25), or 750 and 375 twips at 15 per
    // pixel.
    QPointF in_grid = static_cast<QWidget *>(watched)->mapTo(table(), at.toPoint());
    return {in_grid.x() * Screen::TwipsPerPixelX(), in_grid.y() * Screen::TwipsPerPixelY()};
  }

  // Events on the cells stop here, while those on a header go on to it after the grid has been
  // told.
  bool mouse(QObject *watched, QMouseEvent *mouse) {
    QTableView *shown = table();
    QPointF at = twips(watched, mouse->position());
    auto x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
    int16_t shift = shift_state(mouse->modifiers());
    bool on_cells = watched == shown->viewport();
    // A press on a header's edge resizes the column: the header has it alone.
    auto *header = qobject_cast<QHeaderView *>(static_cast<QWidget *>(watched)->parentWidget());
    if (header != nullptr && header->cursor().shape() == Qt::SplitHCursor) return false;
    // Keeps Qt's left (1), right (2) and middle (4) buttons; any other becomes 0.
    auto button = static_cast<int16_t>(mouse->button() & 7);
    switch (mouse->type()) {
      case QEvent::MouseButtonPress:
        shown->setFocus();
        grid_.user_mouse_down(button, shift, x, y);
        return on_cells;
      // Qt sends this in place of the second press, so the grid gets no user_mouse_down for it,
      // though the release still follows.
      case QEvent::MouseButtonDblClick:
        grid_.user_double_click(x, y);
        return on_cells;
      case QEvent::MouseMove:
        if (mouse->buttons() & Qt::LeftButton) grid_.user_mouse_move(shift, x, y);
        return on_cells;
      case QEvent::MouseButtonRelease:
        grid_.user_mouse_up(button, shift, x, y);
        return on_cells;
      default: return false;
    }
  }

  CellGrid &grid_;
  Lines *lines_;
  QLineEdit *editor_ = nullptr;
  QListWidget *list_ = nullptr;
  // Starts at the largest value, so that the first refresh finds a different revision and lays the
  // table out.
  uint64_t laid_out_ = ~uint64_t{0};
  bool applying_ = false;
};

}  // namespace

std::unique_ptr<ControlWidget> make_cell_grid_widget(CellGrid &grid, QWidget *parent) {
  return std::make_unique<CellGridWidget>(grid, parent);
}

}  // namespace forms::qt
