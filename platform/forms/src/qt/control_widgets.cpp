// The widgets of the controls. Each refresh puts the model on the widget with its signals held
// back, so that only the user's own actions reach the model's user_ actions.
#include "control_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "forms/application.h"
#include "forms/cell_grid.h"
#include "forms/common_controls.h"
#include "forms/flex_grid.h"
#include "forms/form.h"
#include "forms/image_list.h"
#include "forms/intrinsic.h"
#include "forms/tree_view.h"
#include "forms/user_control.h"
#include "cell_grid_widget.h"
#include "cursors.h"
#include "fonts.h"
#include "hosted_widgets.h"
#include "text_1252.h"
#include "tree_widget.h"
#include "tab_strip_widget.h"
#include "up_down_widget.h"
#include "screen_pixels.h"

namespace forms::qt {
namespace {

// Builds the Qt widget for each kind of control and keeps it in step with the model.
// make_control_widget picks a ControlWidget by the control's dynamic type, and the constructor
// attaches it to the control as its view. Changes of the model arrive through refresh, which
// queues one apply; apply sets the common members and ends with refresh_own, where a subclass
// copies its own state. The user's actions go the other way, from Qt signals and events to the
// model's user_ methods. Once gone_ is set the model must not be touched.
class CaptionWidget : public ControlWidget {
 public:
  CaptionWidget(CaptionedControl &control, QWidget *widget) : ControlWidget(control, widget), captioned_(control) {}

 protected:
  void refresh_own() override {
    QString caption = from_1252(captioned_.get_Caption());
    if (auto *label = qobject_cast<QLabel *>(widget())) label->setText(caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget())) button->setText(caption);
    else if (auto *box = qobject_cast<QGroupBox *>(widget())) box->setTitle(caption);
    // A check box or option button has had its caption set above as a QAbstractButton; its state
    // follows here. The static_casts hold because make_captioned pairs a QCheckBox only with a
    // CheckBox and a QRadioButton only with an OptionButton.
    if (auto *check = qobject_cast<QCheckBox *>(widget())) {
      int16_t value = static_cast<CheckBox &>(captioned_).get_Value();
      check->setCheckState(value == vb_checked ? Qt::Checked : value == vb_grayed ? Qt::PartiallyChecked : Qt::Unchecked);
    } else if (auto *option = qobject_cast<QRadioButton *>(widget())) {
      option->setChecked(static_cast<OptionButton &>(captioned_).get_Value());
    }
  }

 private:
  CaptionedControl &captioned_;
};

std::unique_ptr<ControlWidget> make_captioned(CaptionedControl &control, QWidget *parent) {
  if (dynamic_cast<Label *>(&control) != nullptr) {
    auto *label = new QLabel(parent);
    // Without this Qt guesses the format, and a caption such as "<b>x</b>" would show as bold text
    // instead of as written.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label keeps its size and breaks a long caption at blanks, as Basic's labels do.
    label->setWordWrap(true);
    return std::make_unique<CaptionWidget>(control, label);
  }
  if (auto *check = dynamic_cast<CheckBox *>(&control)) {
    auto *box = new QCheckBox(parent);
    // clicked comes from the user's clicks and not from setCheckState, so a refresh can't pass for
    // a click.
    QObject::connect(box, &QCheckBox::clicked, [check] { check->user_click(); });
    return std::make_unique<CaptionWidget>(control, box);
  }
  if (auto *option = dynamic_cast<OptionButton *>(&control)) {
    auto *button = new QRadioButton(parent);
    // Qt would otherwise uncheck the other radio buttons under the same parent by itself, behind
    // the model's back. The checked state is taken from each OptionButton in refresh_own.
    button->setAutoExclusive(false);
    QObject::connect(button, &QRadioButton::clicked, [option] { option->user_click(); });
    return std::make_unique<CaptionWidget>(control, button);
  }
  if (dynamic_cast<Frame *>(&control) != nullptr) return std::make_unique<CaptionWidget>(control, new QGroupBox(parent));
  if (dynamic_cast<CommandButton *>(&control) != nullptr) {
    auto *button = new QPushButton(parent);
    QObject::connect(button, &QPushButton::clicked, [&control] { control.user_click(); });
    return std::make_unique<CaptionWidget>(control, button);
  }
  // A captioned kind with no branch here gets no widget, and make_control_widget hands the nullptr
  // on to its caller.
  return nullptr;
}

class TextWidget : public ControlWidget {
 public:
  TextWidget(TextBox &box, QWidget *parent) : ControlWidget(box, make(box, parent)), box_(box) {}

 protected:
  void refresh_own() override {
    QString text = from_1252(box_.get_Text());
    // A colour of its own goes on the widget's palette; the system's colour is the inherited one.
    const int32_t colour = box_.get_ForeColor();
    if (colour != default_fore_color) {
      QPalette palette = widget()->palette();
      // Red is in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128 and blue
      // 255.
      palette.setColor(QPalette::Text, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
      widget()->setPalette(palette);
    } else if (widget()->testAttribute(Qt::WA_SetPalette)) {
      // An empty palette drops the widget's own colours and lets it inherit again. The attribute
      // test spares widgets that have no palette of their own.
      widget()->setPalette(QPalette());
    }
    if (auto *line = qobject_cast<QLineEdit *>(widget())) {
      // setText moves the cursor to the end and drops the selection and undo history, so a text
      // that is already there, such as what the user has just typed, is left alone.
      if (line->text() != text) line->setText(text);
      line->setReadOnly(box_.Locked);
      // A MaxLength of 0 or less sets no limit of its own; 32767 is the limit a QLineEdit starts
      // with.
      line->setMaxLength(box_.MaxLength > 0 ? box_.MaxLength : 32767);
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget())) {
      if (edit->toPlainText() != text) edit->setPlainText(text);
      edit->setReadOnly(box_.Locked);
    }
  }

 private:
  // Static because it runs while the arguments of the base constructor are worked out, before this
  // object's members exist. MultiLine is read only here, and refresh_own then tells the two kinds
  // apart by the widget's class.
  static QWidget *make(TextBox &box, QWidget *parent) {
    if (box.MultiLine) {
      auto *edit = new QPlainTextEdit(parent);
      // textChanged also fires when setPlainText is called, so this connection relies on apply
      // holding the widget's signals back. The textEdited of a QLineEdit, below, reports only the
      // user's edits.
      QObject::connect(edit, &QPlainTextEdit::textChanged, [&box, edit] { box.user_type(to_1252(edit->toPlainText())); });
      return edit;
    }
    auto *line = new QLineEdit(parent);
    QObject::connect(line, &QLineEdit::textEdited, [&box](const QString &text) { box.user_type(to_1252(text)); });
    return line;
  }
  TextBox &box_;
};

class ListWidget : public ControlWidget {
 public:
  ListWidget(ListBox &list, QWidget *parent) : ControlWidget(list, new QListWidget(parent)), list_(list) {
    auto *shown = static_cast<QListWidget *>(widget());
    // Fires for mouse and keyboard alike, but also for clear and setCurrentRow; only the signal
    // blocker in apply keeps a refresh from reaching user_choose.
    QObject::connect(shown, &QListWidget::currentRowChanged, [this](int row) { list_.user_choose(row); });
    QObject::connect(shown, &QListWidget::itemDoubleClicked, [this] { list_.user_double_click(); });
  }

 protected:
  void refresh_own() override {
    auto *shown = static_cast<QListWidget *>(widget());
    shown->clear();
    for (int32_t index = 0; index < list_.ListCount(); ++index) shown->addItem(from_1252(list_.List(index)));
    // clear has dropped the current row, so it is set again from the model; an index of -1 leaves
    // no row current.
    shown->setCurrentRow(list_.get_ListIndex());
  }

 private:
  ListBox &list_;
};

class ComboWidget : public ControlWidget {
 public:
  ComboWidget(ComboBox &combo, QWidget *parent) : ControlWidget(combo, new QComboBox(parent)), combo_(combo) {
    auto *shown = static_cast<QComboBox *>(widget());
    shown->setEditable(combo.Style != combo_dropdown_list);
    // activated reports only the user's choice, even of the item already chosen. editTextChanged
    // also follows changes made by code, which apply's signal blocker holds back.
    QObject::connect(shown, &QComboBox::activated, [this](int index) { combo_.user_choose(index); });
    QObject::connect(shown, &QComboBox::editTextChanged, [this](const QString &text) { combo_.user_type(to_1252(text)); });
  }

 protected:
  void refresh_own() override {
    auto *shown = static_cast<QComboBox *>(widget());
    shown->clear();
    for (int32_t index = 0; index < combo_.ListCount(); ++index) shown->addItem(from_1252(combo_.List(index)));
    shown->setCurrentIndex(combo_.get_ListIndex());
    // Has to follow setCurrentIndex, which puts the chosen item's text in the edit field and would
    // wipe out a typed text that matches no item.
    if (shown->isEditable()) shown->setEditText(from_1252(combo_.get_Text()));
  }

 private:
  ComboBox &combo_;
};

// Tells the toolbar's model that the pointer left its buttons.
class PointerLeaving : public QObject {
 public:
  explicit PointerLeaving(Toolbar &bar) : bar_(bar) {}

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // Buttons are numbered from 1, so 0 stands for none. The filter only looks on: the base
    // returns false and the toolbar still gets the event.
    if (event->type() == QEvent::Leave) bar_.user_hover_button(0);
    return QObject::eventFilter(watched, event);
  }

 private:
  Toolbar &bar_;
};

class ToolbarWidget : public ControlWidget {
 public:
  ToolbarWidget(Toolbar &bar, QWidget *parent)
      : ControlWidget(bar, new QToolBar(parent)), bar_(bar), leaving_(bar) {
    widget()->installEventFilter(&leaving_);
  }

 protected:
  void refresh_own() override {
    auto *shown = static_cast<QToolBar *>(widget());
    shown->clear();
    for (int32_t index = 1; index <= bar_.button_count(); ++index) {
      Button &button = bar_.Buttons(index);
      if (button.Style == tbr_separator) {
        // A separator keeps its number in the count: with one at 2, the button after it still
        // reports 3 to user_click_button.
        shown->addSeparator()->setVisible(button.Visible);
        continue;
      }
      QAction *action = shown->addAction(icon_of(bar_.get_ImageList(), button.Image), from_1252(button.Caption));
      action->setToolTip(from_1252(button.ToolTipText));
      action->setEnabled(button.Enabled);
      action->setVisible(button.Visible);
      // index is captured by value, since the loop's counter is long gone when the action fires.
      QObject::connect(action, &QAction::triggered, [this, index] { bar_.user_click_button(index); });
      QObject::connect(action, &QAction::hovered, [this, index] { bar_.user_hover_button(index); });
    }
  }

 private:
  Toolbar &bar_;
  PointerLeaving leaving_;
};

class StatusWidget : public ControlWidget {
 public:
  StatusWidget(StatusBar &bar, QWidget *parent) : ControlWidget(bar, new QStatusBar(parent)), bar_(bar) {
    static_cast<QStatusBar *>(widget())->setSizeGripEnabled(false);
  }

 protected:
  void refresh_own() override {
    auto *shown = static_cast<QStatusBar *>(widget());
    // removeWidget only hides a label and leaves it with the status bar as its parent, so each one
    // is deleted here before the list is emptied.
    for (QLabel *label : labels_) shown->removeWidget(label), delete label;
    labels_.clear();
    for (int32_t index = 1; index <= bar_.panel_count(); ++index) {
      Panel &panel = bar_.Panels(index);
      auto *label = new QLabel(from_1252(bar_.shown(panel)));
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      label->setMinimumWidth(pixels_x(panel.Width));
      // Stretch 1 lets a spring panel take up spare width beyond its minimum, while 0 gives the
      // others no share of it. Permanent widgets aren't covered by the bar's temporary messages.
      shown->addPermanentWidget(label, panel.AutoSize == sbr_spring ? 1 : 0);
      labels_.push_back(label);
    }
  }

 private:
  StatusBar &bar_;
  std::vector<QLabel *> labels_;
};

// The bar counts in thousandths, so that Single values between whole numbers show.
class ProgressWidget : public ControlWidget {
 public:
  ProgressWidget(ProgressBar &bar, QWidget *parent) : ControlWidget(bar, new QProgressBar(parent)), bar_(bar) {
    static_cast<QProgressBar *>(widget())->setTextVisible(false);
  }

 protected:
  void refresh_own() override {
    auto *shown = static_cast<QProgressBar *>(widget());
    // With Min 0, Max 1 and Value 0.25 the bar runs from 0 to 1000 and stands at 250. The range
    // goes first, because setValue ignores a value outside the current range.
    shown->setRange(static_cast<int>(std::lround(bar_.get_Min() * 1000)), static_cast<int>(std::lround(bar_.get_Max() * 1000)));
    shown->setValue(static_cast<int>(std::lround(bar_.get_Value() * 1000)));
  }

 private:
  ProgressBar &bar_;
};

class GridWidget : public ControlWidget {
 public:
  GridWidget(FlexGrid &grid, QWidget *parent) : ControlWidget(grid, new QTableWidget(parent)), grid_(grid) {
    auto *shown = static_cast<QTableWidget *>(widget());
    shown->horizontalHeader()->hide();
    shown->verticalHeader()->hide();
    shown->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table's own headers are hidden and the fixed rows and columns are ordinary cells, so row
    // and col need no offset.
    QObject::connect(shown, &QTableWidget::cellClicked, [this](int row, int col) { grid_.user_click_cell(row, col); });
  }

 protected:
  void refresh_own() override {
    auto *shown = static_cast<QTableWidget *>(widget());
    shown->setRowCount(grid_.get_Rows());
    shown->setColumnCount(grid_.get_Cols());
    QPalette palette = shown->palette();
    for (int32_t col = 0; col < grid_.get_Cols(); ++col) shown->setColumnWidth(col, pixels_x(grid_.get_ColWidth(col)));
    for (int32_t row = 0; row < grid_.get_Rows(); ++row) {
      shown->setRowHeight(row, 16);
      for (int32_t col = 0; col < grid_.get_Cols(); ++col) {
        auto *item = new QTableWidgetItem(from_1252(grid_.TextMatrix(row, col)));
        // Fixed cells differ only in their background: with one fixed row and one fixed column,
        // row 0 and column 0 get the button colour.
        if (row < grid_.get_FixedRows() || col < grid_.get_FixedCols()) item->setBackground(palette.button());
        // The table takes ownership of item and deletes the one that was in the cell, so a refresh
        // doesn't pile up items.
        shown->setItem(row, col, item);
      }
    }
  }

 private:
  FlexGrid &grid_;
};

// A user control's surface tells it when it is shown and hidden.
class Surface final : public QWidget {
 public:
  Surface(UserControl &control, QWidget *parent) : QWidget(parent), control_(control) {}

 protected:
  // These are events, not signals, so apply's signal blocker doesn't stop them: a setVisible there
  // that shows or hides the surface reaches the control.
  void showEvent(QShowEvent *) override { control_.user_shown(true); }
  void hideEvent(QHideEvent *) override { control_.user_shown(false); }

 private:
  UserControl &control_;
};

}  // namespace

ControlWidget::ControlWidget(Control &control, QWidget *widget, bool own_font)
    : control_(control), widget_(widget), own_font_(own_font) {
  control_.attach(this);
}

// After forget the control no longer exists and control_ must not be read, so gone_ is tested
// first. The view test keeps an old widget from detaching a newer one attached to the same
// control. widget_ isn't deleted here.
ControlWidget::~ControlWidget() {
  if (!gone_ && control_.view() == this) control_.attach(nullptr);
}

// pending_ stays set until apply runs, so further calls return at once. If apply_pending gets
// there first, the queued call finds pending_ clear and does nothing.
void ControlWidget::refresh() {
  if (pending_) return;
  pending_ = true;
  // widget_ is the context of the queued call, so Qt drops the call if the widget is destroyed.
  // The weak pointer covers the other case, where this object goes first and the widget lives on.
  std::weak_ptr<ControlWidget *> self = self_;
  QMetaObject::invokeMethod(
      widget_,
      [self] {
        if (auto alive = self.lock()) (*alive)->apply_pending();
      },
      Qt::QueuedConnection);
}

void ControlWidget::apply() {
  // Cleared before the work, so that a change of the model set off by what follows, such as a
  // surface's show event, queues another pass instead of being lost.
  pending_ = false;
  if (gone_) return;
  // Lasts to the end of the function and so covers refresh_own too. It blocks widget_ alone, not
  // its child objects.
  QSignalBlocker hold(widget_);
  widget_->setGeometry(pixels_x(control_.get_Left()), pixels_y(control_.get_Top()), pixels_x(control_.get_Width()),
                       pixels_y(control_.get_Height()));
  widget_->setVisible(control_.get_Visible());
  widget_->setEnabled(control_.get_Enabled());
  widget_->setToolTip(from_1252(control_.get_ToolTipText()));
  if (own_font_) widget_->setFont(font_of(control_.get_Font()));
  if (std::optional<QCursor> cursor = cursor_of(control_.get_MousePointer(), control_.get_MouseIcon())) widget_->setCursor(*cursor);
  else widget_->unsetCursor();
  // Focus inside the widget (a tree's open label edit) stays where it is.
  QWidget *focused = QApplication::focusWidget();
  bool focus_within = focused != nullptr && (focused == widget_ || widget_->isAncestorOf(focused));
  if (control_.form().ActiveControl() == &control_ && !focus_within) widget_->setFocus();
  refresh_own();
}

QIcon icon_of(ImageList *images, const com::Variant &image) {
  if (images == nullptr || image.is_empty() || image.is_missing()) return {};
  ListImages &list = images->get_ListImages();
  // A string is a key and is looked up first, so that Item is asked only for a key the list has.
  // Any other type goes straight to Item.
  if (image.type() == com::VarType::String && list.find(image.str()) == nullptr) return {};
  return QIcon(picture_pixmap(list.Item(image).picture().bytes));
}

QPixmap picture_pixmap(const std::string &bytes) {
  QPixmap pixmap;
  // No format is named, so Qt tells it from the bytes. The result isn't tested because a failed
  // load leaves the pixmap null, which callers such as cursor_of check.
  pixmap.loadFromData(reinterpret_cast<const uchar *>(bytes.data()), static_cast<uint>(bytes.size()));
  return pixmap;
}

// The first match wins, so a class derived from another one tested here needs its own test ahead
// of its base's.
std::unique_ptr<ControlWidget> make_control_widget(Control &control, QWidget *parent) {
  if (auto *captioned = dynamic_cast<CaptionedControl *>(&control)) {
    // Has to come before make_captioned; a menu gets no widget under the form.
    if (dynamic_cast<Menu *>(&control) != nullptr) return nullptr;
    return make_captioned(*captioned, parent);
  }
  if (auto *surface = dynamic_cast<UserControl *>(&control)) {
    // A plain ControlWidget has an empty refresh_own, so only the common members are put on the
    // surface; the same goes for a hosted widget.
    return std::make_unique<ControlWidget>(control, new Surface(*surface, parent));
  }
  if (auto *hosted = dynamic_cast<HostedControl *>(&control)) {
    return std::make_unique<ControlWidget>(control, make_hosted_widget(*hosted, parent), false);
  }
  if (auto *text = dynamic_cast<TextBox *>(&control)) return std::make_unique<TextWidget>(*text, parent);
  if (auto *list = dynamic_cast<ListBox *>(&control)) return std::make_unique<ListWidget>(*list, parent);
  if (auto *combo = dynamic_cast<ComboBox *>(&control)) return std::make_unique<ComboWidget>(*combo, parent);
  if (auto *tree = dynamic_cast<TreeView *>(&control)) return make_tree_widget(*tree, parent);
  if (auto *bar = dynamic_cast<Toolbar *>(&control)) return std::make_unique<ToolbarWidget>(*bar, parent);
  if (auto *status = dynamic_cast<StatusBar *>(&control)) return std::make_unique<StatusWidget>(*status, parent);
  if (auto *progress = dynamic_cast<ProgressBar *>(&control)) return std::make_unique<ProgressWidget>(*progress, parent);
  if (auto *spin = dynamic_cast<UpDown *>(&control)) return make_up_down_widget(*spin, parent);
  if (auto *strip = dynamic_cast<TabStrip *>(&control)) return make_tab_strip_widget(*strip, parent);
  if (auto *grid = dynamic_cast<FlexGrid *>(&control)) return std::make_unique<GridWidget>(*grid, parent);
  if (auto *cells = dynamic_cast<CellGrid *>(&control)) return make_cell_grid_widget(*cells, parent);
  return nullptr;
}

}  // namespace forms::qt
