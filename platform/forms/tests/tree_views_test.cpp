// The tree view shown offscreen, driven as a user drives it: mouse, double-clicks, scrolling,
// label edits and drops as events on its rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTreeWidget>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "forms/tree_view.h"
#include "offscreen.h"
#include "qt/mime_data.h"

namespace forms {
namespace {

using com::Variant;

class Plant final : public Form {
 public:
  Plant() : Form("frmPlant") {}
  TreeView tree{*this, "tvwPlant"};

 protected:
  void design() override {
    // Sizes are in twips, 15 to a pixel, so the form is 400 pixels wide and the tree 300.
    Move(0, 0, 6000, 6000);
    tree.Move(0, 0, 4500, 4500);
  }
  void Form_Load() override {
    Nodes &nodes = tree.get_Nodes();
    nodes.Add(Variant::missing(), tvw_last, "line1", "Line 1");
    nodes.Add(Variant("line1"), tvw_child, "p101", "Pump P-101");
    nodes.Add(Variant("line1"), tvw_child, "v12", "Valve V-12");
    nodes.Add(Variant::missing(), tvw_last, "line2", "Line 2");
    nodes.Add(Variant("line2"), tvw_child, "line2/PlaceHolder", "");
    nodes.Item(Variant("line1")).put_Expanded(true);
  }
};

class TreeViewsTest : public ViewsTest {
 protected:
  // The rows' widget can be looked up only once the form is shown, so Show comes first. The
  // assertion ends a test early if there is no widget.
  void SetUp() override {
    ViewsTest::SetUp();
    form_.Show();
    rows_ = widget<QTreeWidget>(form_, form_.tree);
    ASSERT_NE(nullptr, rows_);
  }
  TreeView &tree() { return form_.tree; }
  Node &node(const char *key) { return tree().get_Nodes().Item(Variant(key)); }
  QTreeWidgetItem *item(const std::string &text) {
    // Without the recursive flag only top-level rows would be searched. If several rows show the
    // same text the first is taken, and null means there is none.
    QList<QTreeWidgetItem *> found = rows_->findItems(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }
  // The middle of the label of the row that shows text, in the rows' pixels.
  QPoint label_of(const std::string &text) {
    // The text must be that of a visible row. Its rectangle begins to the right of the expand
    // button, so 20 pixels in lies on the label.
    QRect row = rows_->visualItemRect(item(text));
    return QPoint(row.left() + 20, row.center().y());
  }
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The button is the one that caused the event and held is what is down after it, so a move has
    // no button and a release holds none. The viewport is the widget that receives a scroll area's
    // mouse events.
    QMouseEvent event(type, QPointF(at), QPointF(rows_->viewport()->mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(rows_->viewport(), &event);
    DoEvents();
  }
  void click(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    mouse(QEvent::MouseButtonPress, at, button, button, modifiers);
    mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
  }
  // The line edit exists inside the viewport only while a label is being edited, so null means
  // that no edit is open.
  QLineEdit *editor() { return rows_->viewport()->findChild<QLineEdit *>(); }

  Plant form_;
  QTreeWidget *rows_ = nullptr;
};

TEST_F(TreeViewsTest, MouseEventsComeInTwipsWithWindowsButtonsAndShiftAndNodeClickAfterTheRelease) {
  std::vector<std::string> fired;
  auto report = [&](const char *name) {
    // The name is captured by value because the parameter is gone once report returns. Looking up
    // the node from the reported x and y also proves that the events use the same units as
    // HitTest.
    return [&, name](int16_t button, int16_t shift, int32_t x, int32_t y) {
      Node *hit = tree().HitTest(x, y);
      fired.push_back(std::string(name) + " " + std::to_string(button) + " " + std::to_string(shift) + " " +
                      (hit != nullptr ? hit->get_Key() : "-"));
    };
  };
  tree().MouseDown = report("Down");
  tree().MouseMove = report("Move");
  tree().MouseUp = report("Up");
  tree().NodeClick = [&](Node &clicked) { fired.push_back("NodeClick " + clicked.get_Key()); };
  QPoint valve = label_of("Valve V-12");
  mouse(QEvent::MouseButtonPress, valve, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  // The move reports the held left button as 1. Shift arrives as 1 and, in the click below, the
  // right button and Control each arrive as 2.
  mouse(QEvent::MouseMove, valve + QPoint(1, 0), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  mouse(QEvent::MouseButtonRelease, valve + QPoint(1, 0), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
  click(label_of("Line 2"), Qt::RightButton, Qt::ControlModifier);
  EXPECT_EQ((std::vector<std::string>{"Down 1 1 v12", "Move 1 1 v12", "Up 1 1 v12", "NodeClick v12", "Down 2 2 line2",
                                      "Up 2 2 line2"}),
            fired);
  EXPECT_EQ(&node("v12"), tree().get_SelectedItem());

  // Twips from the rows' top left: a pixel is 15 of them.
  int32_t seen_x = -1, seen_y = -1;
  tree().MouseMove = [&](int16_t, int16_t, int32_t x, int32_t y) { seen_x = x, seen_y = y; };
  mouse(QEvent::MouseMove, QPoint(40, 7), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(40 * 15, seen_x);
  EXPECT_EQ(7 * 15, seen_y);
}

TEST_F(TreeViewsTest, APressOnTheExpandButtonMayLoadTheChildrenBeforeTheTreeActsOnIt) {
  // As the configuration tree loads a node whose expand button is pressed.
  tree().MouseDown = [&](int16_t, int16_t, int32_t x, int32_t y) {
    // A hit means the press was on a label, not on an expand button, so there is nothing to load.
    if (tree().HitTest(x, y) != nullptr) return;
    // HitTest finds nothing on the button itself. Moving right by one indentation and a little
    // more reaches the label of the same row.
    Node *beside = tree().HitTest(tree().Indentation + x + 35, y);
    if (beside == nullptr || beside->get_Expanded()) return;
    // The placeholder is replaced during MouseDown, before the tree handles the press, so the
    // expansion that follows already shows the tank.
    tree().get_Nodes().Remove(Variant(beside->get_Key() + "/PlaceHolder"));
    tree().get_Nodes().Add(Variant(beside->get_Key()), tvw_child, "t3", "Tank T-3");
  };
  int expands = 0;
  tree().Expand = [&](Node &) { ++expands; };
  QRect line2 = rows_->visualItemRect(item("Line 2"));
  // Half an indentation left of the row's rectangle is the middle of the expand button. HitTest
  // takes twips, hence the factor of 15 below.
  QPoint button(line2.left() - rows_->indentation() / 2, line2.center().y());
  EXPECT_EQ(nullptr, tree().HitTest(button.x() * 15, button.y() * 15));
  click(button);
  EXPECT_EQ(1, expands);
  EXPECT_TRUE(node("line2").get_Expanded());
  ASSERT_NE(nullptr, item("Tank T-3"));
  EXPECT_TRUE(item("Line 2")->isExpanded());
  EXPECT_EQ(nullptr, item(""));  // the placeholder is gone
}

TEST_F(TreeViewsTest, TheDoubleClickMessageIsSwallowedWhenItsNumberIsSetToZero) {
  std::vector<int32_t> messages;
  bool swallow = true;
  tree().message_hook = [&](int32_t &message) {
    messages.push_back(message);
    if (swallow) message = 0;
  };
  int double_clicks = 0;
  tree().DblClick = [&] { ++double_clicks; };
  QPoint line1 = label_of("Line 1");
  for (bool swallowing : {true, false}) {
    swallow = swallowing;
    // A real double-click begins with a full click, so one is sent first. It does not reach the
    // hook, which sees one message per round.
    click(line1);
    mouse(QEvent::MouseButtonDblClick, line1, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, line1, Qt::LeftButton, Qt::NoButton);
  }
  EXPECT_EQ((std::vector<int32_t>{wm_lbuttondblclk, wm_lbuttondblclk}), messages);
  EXPECT_EQ(1, double_clicks);
  EXPECT_FALSE(node("line1").get_Expanded());
  EXPECT_FALSE(item("Line 1")->isExpanded());
}

TEST_F(TreeViewsTest, AHorizontalScrollPassesTheMessageWhichMayKeepThePosition) {
  // A label of 200 wide letters is broader than the 300 pixel tree, which gives the scroll bar a
  // range to move in.
  node("p101").put_Text(std::string(200, 'W'));
  DoEvents();
  QScrollBar *across = rows_->horizontalScrollBar();
  ASSERT_GT(across->maximum(), 0);
  bool swallow = true;
  int messages = 0;
  tree().message_hook = [&](int32_t &message) {
    // Only horizontal scroll messages are counted or changed. Zero keeps the bar where it is, and
    // leaving the number alone lets the step happen.
    if (message == wm_hscroll) ++messages, message = swallow ? 0 : message;
  };
  across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(0, across->value());
  swallow = false;
  across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_GT(across->value(), 0);
  EXPECT_EQ(2, messages);
}

TEST_F(TreeViewsTest, LabelEditsRunInPlaceAndEndThroughAfterLabelEdit) {
  tree().LabelEdit = tvw_manual;
  tree().put_SelectedItem(&node("v12"));
  int16_t cancel_before = 0, cancel_after = 0;
  std::vector<std::string> typed;
  tree().BeforeLabelEdit = [&](int16_t &cancel) { cancel = cancel_before; };
  tree().AfterLabelEdit = [&](int16_t &cancel, std::string &text) {
    typed.push_back(text);
    cancel = cancel_after;
    if (text == "upper") text = "UPPER";
  };
  // Runs one whole edit: starts it, replaces the text and sends the key that ends it. It returns
  // false if no editor opened, which is how a refused start shows.
  auto type = [&](const char *text, Qt::Key end) {
    tree().StartLabelEdit();
    DoEvents();
    QLineEdit *line = editor();
    if (line == nullptr) return false;
    line->setText(QString::fromUtf8(text));
    QKeyEvent press(QEvent::KeyPress, end, Qt::NoModifier);
    QApplication::sendEvent(line, &press);
    DoEvents();
    return true;
  };
  // A click on the selected label starts nothing in manual mode.
  click(label_of("Valve V-12"));
  EXPECT_EQ(nullptr, editor());

  ASSERT_TRUE(type("Größe", Qt::Key_Return));
  // The model holds one byte per character here, while the widget shows Unicode. The literal is
  // split before the e, which would otherwise be read as another hex digit of the escape.
  EXPECT_EQ("Gr\xf6\xdf" "e", node("v12").get_Text());
  EXPECT_NE(nullptr, item("Größe"));
  ASSERT_TRUE(type("upper", Qt::Key_Return));
  EXPECT_EQ("UPPER", node("v12").get_Text());
  // The handler still sees the typed text, but its cancel keeps the label at "UPPER".
  cancel_after = 1;
  ASSERT_TRUE(type("refused", Qt::Key_Enter));
  EXPECT_EQ("UPPER", node("v12").get_Text());
  // Escape drops the edit without calling AfterLabelEdit, so "left" is missing from the list at
  // the end.
  ASSERT_TRUE(type("left", Qt::Key_Escape));
  EXPECT_FALSE(tree().label_editing());
  EXPECT_EQ("UPPER", node("v12").get_Text());
  cancel_before = 1;
  EXPECT_FALSE(type("never", Qt::Key_Return));
  EXPECT_EQ((std::vector<std::string>{"Gr\xf6\xdf" "e", "upper", "refused"}), typed);
}

TEST_F(TreeViewsTest, DropsOfOtherProcessesArriveAsDataObjectsWithTheirNamedFormats) {
  int16_t record = RegisterClipboardFormat("NC_RECORD");
  std::vector<std::string> fired;
  tree().OLEDragOver = [&](DataObject &, int32_t &effect, int16_t, int16_t, int32_t x, int32_t y, int16_t state) {
    Node *over = tree().HitTest(x, y);
    tree().put_DropHighlight(over);
    // State 0 marks the entry into the tree and 2 a move within it, as the two "Over" entries
    // show.
    fired.push_back("Over " + std::to_string(state) + " " + (over != nullptr ? over->get_Key() : "-"));
    effect = drop_copy;
  };
  tree().OLEDragDrop = [&](DataObject &data, int32_t &effect, int16_t button, int16_t, int32_t x, int32_t y) {
    Node *target = tree().HitTest(x, y);
    // The record begins with a zero byte, which substr(1) takes off before the text is compared.
    fired.push_back("Drop " + std::to_string(button) + " " + (target != nullptr ? target->get_Key() : "-") + " " +
                    data.GetData(record).substr(1) + " " + data.GetText());
    effect = drop_copy;
  };
  // As another process puts a dragged record there.
  QMimeData dragged;
  // The length of 10 counts the leading zero byte and the nine characters after it. The end of the
  // type name is the registered format name, by which GetData finds the data.
  dragged.setData("application/x-quorvane-NC_RECORD", QByteArray("\0APP/TABLE", 10));
  dragged.setText("plain");
  QWidget *rows = rows_->viewport();
  QPoint pump = label_of("Pump P-101"), line2 = label_of("Line 2");
  // The events follow the order of a real drag: enter, move, drop. The source offers both copy and
  // move, and the handlers choose copy.
  QDragEnterEvent enter(pump, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(rows, &enter);
  QDragMoveEvent over(line2, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(rows, &over);
  EXPECT_TRUE(over.isAccepted());
  EXPECT_EQ(Qt::CopyAction, over.dropAction());
  EXPECT_EQ(&node("line2"), tree().get_DropHighlight());
  QDropEvent drop(QPointF(line2), Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(rows, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(Qt::CopyAction, drop.dropAction());
  EXPECT_EQ((std::vector<std::string>{"Over 0 p101", "Over 2 line2", "Drop 1 line2 APP/TABLE plain"}), fired);
}

TEST_F(TreeViewsTest, ADragStartedOnAMouseMoveCarriesItsDataAsNamedMimeTypes) {
  int16_t record = RegisterClipboardFormat("NC_RECORD");
  bool armed = false;
  std::vector<std::string> fired;
  // Only a plain left press arms the drag, so other buttons or a held Shift never start one.
  tree().MouseDown = [&](int16_t button, int16_t shift, int32_t, int32_t) { armed = button == button_left && shift == 0; };
  tree().MouseMove = [&](int16_t, int16_t, int32_t, int32_t) {
    // Disarming comes before OLEDrag so that a move arriving during the drag, or after it, cannot
    // start another.
    if (armed) armed = false, tree().OLEDrag();
  };
  tree().OLEStartDrag = [&](DataObject &data, int32_t &allowed) {
    data.Clear();
    data.SetData(record, std::string("\0APP/TABLE!$ROW=3", 17));
    allowed = drop_copy;
    fired.push_back("Start");
  };
  tree().OLECompleteDrag = [&](int32_t &effect) { fired.push_back("Complete " + std::to_string(effect)); };
  QPoint pump = label_of("Pump P-101");
  mouse(QEvent::MouseButtonPress, pump, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseMove, pump + QPoint(8, 0), Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, pump + QPoint(8, 0), Qt::LeftButton, Qt::NoButton);
  // Offscreen no window takes the drop.
  EXPECT_EQ((std::vector<std::string>{"Start", "Complete 0"}), fired);

  DataObject data;
  data.SetData(record, std::string("\0APP", 4));
  data.SetText("Gr\xf6\xdf" "e");
  // The caller owns the converted data, so the smart pointer frees it.
  std::unique_ptr<QMimeData> carried(qt::to_mime_data(data));
  EXPECT_EQ(QByteArray("\0APP", 4), carried->data("application/x-quorvane-NC_RECORD"));
  EXPECT_EQ(QString::fromUtf8("Größe"), carried->text());
  // The way back must give the same formats and the same single-byte text, although the MIME data
  // carries the text as Unicode.
  DataObject back = qt::to_data_object(*carried);
  EXPECT_EQ(data.formats(), back.formats());
  EXPECT_EQ(data.GetText(), back.GetText());
}

TEST_F(TreeViewsTest, AClickOnTheSelectedLabelStartsAnEditWhenLabelEditIsAutomatic) {
  int before = 0;
  int16_t refuse = 1;
  tree().BeforeLabelEdit = [&](int16_t &cancel) { ++before, cancel = refuse; };
  QPoint pump = label_of("Pump P-101");
  auto click_twice_and_wait = [&] {
    // The first click makes sure the pump is selected, since only a click on a label already
    // selected asks for an edit.
    click(pump);
    click(pump);
    // The edit waits out the double-click interval.
    QElapsedTimer waited;
    waited.start();
    // The loop ends as soon as an editor appears. When the edit is refused none does, so it waits
    // out three intervals to show that nothing comes late.
    while (waited.elapsed() < 3 * QApplication::doubleClickInterval() && editor() == nullptr) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  click_twice_and_wait();
  EXPECT_EQ(1, before);
  EXPECT_EQ(nullptr, editor());
  refuse = 0;
  click_twice_and_wait();
  EXPECT_EQ(2, before);
  ASSERT_NE(nullptr, editor());
  EXPECT_EQ("Pump P-101", editor()->text().toStdString());
  EXPECT_TRUE(tree().label_editing());
}

TEST_F(TreeViewsTest, TheKeysThatMoveTheSelectionMoveTheSelectedItem) {
  click(label_of("Line 1"));
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(rows_, &down);
  DoEvents();
  EXPECT_EQ(&node("p101"), tree().get_SelectedItem());
}

}  // namespace
}  // namespace forms
