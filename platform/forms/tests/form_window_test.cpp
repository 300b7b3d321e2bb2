// A form's window offscreen as the user meets it: fonts, the tab key, Enter and Esc, mouse
// pointers, the menu bar and the up-down arrows, driven by synthetic events.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <string>
#include <thread>
#include <vector>

#include "forms/common_controls.h"
#include "forms/intrinsic.h"
#include "forms/picture.h"
#include "offscreen.h"

namespace forms {
namespace {

// A dialog with a menu tree, two labelled boxes, an up-down and two buttons. Its handlers write to
// chosen and deltas, so a test can compare what the user's input caused, and in what order.
class Settings final : public Form {
 public:
  Settings() : Form("frmSettings") {
    // The menu tree is built once here, while captions and places belong to design(), which runs
    // at each load.
    for (Menu *item : {&mnuFileOpen, &mnuFileSeparator, &mnuFileRecent}) mnuFile.add(*item);
    mnuView.add(mnuViewGrid);
    mnuPopup.add(mnuPopupCopy);
    // Runs as the menu opens, before the user can choose. With an empty name box the Open item is
    // therefore shown disabled.
    mnuFile.Click = [this] { mnuFileOpen.put_Enabled(!txtName.get_Text().empty()); };
    mnuFileRecent.Click = [this] { chosen.push_back("Recent"); };
    mnuViewGrid.Click = [this] { mnuViewGrid.put_Checked(!mnuViewGrid.get_Checked()); };
    cmdOK.Click = [this] { chosen.push_back("OK"); };
    cmdCancel.Click = [this] { chosen.push_back("Cancel"); };
    // Asked before each step. The delta is recorded even when the step is refused, so deltas can
    // hold more entries than the value has moved.
    udnCount.delta_notification = [this](int32_t delta, bool &refuse) {
      deltas.push_back(delta);
      refuse = refuse_steps;
    };
    udnCount.Change = [this] { txtCount.put_Text(std::to_string(udnCount.get_Value())); };
  }
  Menu mnuFile{*this, "mnuFile"}, mnuFileOpen{*this, "mnuFileOpen"}, mnuFileSeparator{*this, "mnuFileSeparator"};
  // The index 0 makes this the first element of a group, from which load_element makes further
  // ones.
  Menu mnuFileRecent{*this, "mnuFileRecent", 0};
  Menu mnuView{*this, "mnuView"}, mnuViewGrid{*this, "mnuViewGrid"};
  Menu mnuPopup{*this, "mnuPopup"}, mnuPopupCopy{*this, "mnuPopupCopy"};
  // Made in another order than the tab key visits them.
  CommandButton cmdOK{*this, "cmdOK"}, cmdCancel{*this, "cmdCancel"};
  Label lblName{*this, "lblName"};
  TextBox txtName{*this, "txtName"};
  Label lblCount{*this, "lblCount"};
  TextBox txtCount{*this, "txtCount"};
  UpDown udnCount{*this, "udnCount"};
  std::vector<std::string> chosen;
  std::vector<int32_t> deltas;
  bool refuse_steps = false;

 protected:
  void design() override {
    put_Caption("Settings");
    Move(0, 0, 4800, 2400);
    // The first pair is spelled out because the list's element type is deduced from it; the braces
    // after it could not give one.
    for (auto [menu, caption] : {std::pair{&mnuFile, "&File"}, {&mnuFileOpen, "&Open..."}, {&mnuFileSeparator, "-"},
                                 {&mnuFileRecent, "Recent"}, {&mnuView, "&View"}, {&mnuViewGrid, "&Grid"},
                                 {&mnuPopup, "Popup"}, {&mnuPopupCopy, "Copy"}}) {
      menu->put_Caption(caption);
    }
    // Hidden, so this top-level menu stays out of the bar, which shows just File and View.
    mnuPopup.put_Visible(false);
    lblName.put_Caption("Na&me:");
    lblName.Move(120, 120, 1000, 285);
    // The one control given a font here; the name box keeps the default, so the font test can
    // compare the two.
    lblName.put_Font(Font{"Arial", 10, true});
    // Places are in twips, 15 to a pixel here: 1200, 120 puts the box at pixel 80, 8.
    txtName.Move(1200, 120, 3000, 285);
    lblCount.put_Caption("Count:");
    lblCount.Move(120, 540, 1000, 285);
    txtCount.Move(1200, 540, 735, 285);
    udnCount.Move(1935, 540, 240, 285);
    cmdOK.put_Caption("OK");
    cmdOK.Move(1920, 1140, 1095, 375);
    cmdCancel.put_Caption("Cancel");
    cmdCancel.Move(3120, 1140, 1095, 375);
    int16_t place = 0;
    // Tab places run from 0 in the order of this list, not of the declarations: lblName 0, txtName
    // 1, up to cmdCancel 6. Each label must stand just before its box, because its access key
    // passes the focus on to the next control that takes it.
    for (Control *control : std::vector<Control *>{&lblName, &txtName, &lblCount, &txtCount, &udnCount, &cmdOK, &cmdCancel}) {
      control->put_TabIndex(place++);
    }
    set_default_button(&cmdOK);
    set_cancel_button(&cmdCancel);
  }
};

// Shows a fresh Settings form before each test and sends synthetic events straight to its widgets.
class FormWindowTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    form_.Show();
    view_ = form_.view();
    // A fatal failure here keeps the test body from running, so the tests may use view_ unchecked.
    ASSERT_NE(nullptr, view_);
    // QApplication::focusWidget() gives a widget of the active window only, and the key helpers
    // send to that widget.
    view_->activateWindow();
    DoEvents();
  }
  void TearDown() override { form_.Unload(); }

  // Sends the press and release to whichever widget has the focus, as a keyboard would. sendEvent
  // delivers at once; DoEvents then runs what the handlers left queued.
  static void press_key(Qt::Key key) {
    QWidget *target = QApplication::focusWidget();
    ASSERT_NE(nullptr, target);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    DoEvents();
  }
  static void click(QWidget *target, QPoint at) {
    QPointF global = target->mapToGlobal(QPointF(at));
    // The last button argument is the set still held after the event: the left button for the
    // press, none for the release.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    DoEvents();
  }
  QWidget *shown(Control &control) { return widget<QWidget>(form_, control); }
  // Gives the visible actions as captions, with a separator as "-", so a whole menu compares with
  // one list.
  static QStringList texts(const QList<QAction *> &actions) {
    QStringList visible;
    for (QAction *action : actions) {
      if (action->isVisible()) visible << (action->isSeparator() ? "-" : action->text());
    }
    return visible;
  }
  // Finds by the full caption, ampersand included, and gives null if there is none.
  static QAction *action(const QList<QAction *> &actions, const QString &text) {
    for (QAction *each : actions) {
      if (each->text() == text) return each;
    }
    return nullptr;
  }

  Settings form_;
  FormView *view_ = nullptr;
};

TEST_F(FormWindowTest, EachControlShowsInItsFont) {
  QFont label = shown(form_.lblName)->font(), text = shown(form_.txtName)->font();
  EXPECT_EQ("Arial", label.family());
  EXPECT_DOUBLE_EQ(10.0, label.pointSizeF());
  EXPECT_TRUE(label.bold());
  EXPECT_EQ("MS Sans Serif", text.family());
  EXPECT_DOUBLE_EQ(8.25, text.pointSizeF());
  EXPECT_FALSE(text.bold());
  // A font set while the window is up must reach the existing widget too.
  form_.txtName.put_Font(Font{"Courier New", 9, true});
  EXPECT_TRUE(shown(form_.txtName)->font().bold());
}

TEST_F(FormWindowTest, TheTabKeyVisitsTheControlsInTabOrder) {
  shown(form_.txtName)->setFocus();
  DoEvents();
  std::vector<std::string> visited;
  // From txtName, four presses go to txtCount, cmdOK, cmdCancel and round to txtName again. The
  // labels and the up-down have tab places too but are passed over.
  for (int press = 0; press < 4; ++press) {
    press_key(Qt::Key_Tab);
    visited.push_back(form_.ActiveControl() == nullptr ? "" : form_.ActiveControl()->Name());
  }
  EXPECT_EQ((std::vector<std::string>{"txtCount", "cmdOK", "cmdCancel", "txtName"}), visited);
  // First now: the label before the name box takes no focus, so the cancel button comes before it.
  form_.cmdCancel.put_TabIndex(0);
  press_key(Qt::Key_Backtab);
  EXPECT_EQ(&form_.cmdCancel, form_.ActiveControl());
}

TEST_F(FormWindowTest, ALabelsAccessKeyFocusesTheNextControlThatTakesTheFocus) {
  shown(form_.cmdOK)->setFocus();
  DoEvents();
  // Alt+M comes from the label "Na&me:". The label itself takes no focus, so it lands on txtName,
  // the next in tab order.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
  DoEvents();
  EXPECT_EQ(&form_.txtName, form_.ActiveControl());
}

TEST_F(FormWindowTest, EnterPressesTheDefaultOrFocusedButtonAndEscTheCancelButton) {
  EXPECT_TRUE(qobject_cast<QPushButton *>(shown(form_.cmdOK))->isDefault());
  form_.txtName.SetFocus();
  DoEvents();
  ASSERT_EQ(shown(form_.txtName), QApplication::focusWidget());
  // In a text box Return presses the default button, and Escape presses the cancel button from
  // there as well. With cmdCancel focused, Enter presses that button instead of the default, hence
  // the second "Cancel".
  press_key(Qt::Key_Return);
  press_key(Qt::Key_Escape);
  shown(form_.cmdCancel)->setFocus();
  press_key(Qt::Key_Enter);
  EXPECT_EQ((std::vector<std::string>{"OK", "Cancel", "Cancel"}), form_.chosen);
}

TEST_F(FormWindowTest, MousePointersShowOverTheirControlsAndTheScreensOverEveryWindow) {
  form_.txtName.put_MousePointer(pointer_hourglass);
  // The custom pointer takes its picture from MouseIcon, so the cursor has the width of that
  // bitmap, 16 pixels.
  form_.lblName.put_MouseIcon(LoadPicture(std::string(QV_FORMS_DEMO_ICONS) + "/device.bmp"));
  form_.lblName.put_MousePointer(pointer_custom);
  EXPECT_EQ(Qt::WaitCursor, shown(form_.txtName)->cursor().shape());
  EXPECT_EQ(Qt::BitmapCursor, shown(form_.lblName)->cursor().shape());
  EXPECT_EQ(16, shown(form_.lblName)->cursor().pixmap().width());
  form_.txtName.put_MousePointer(pointer_default);
  // The default pointer removes the widget's own cursor rather than setting an arrow, so the
  // widget follows its parent again.
  EXPECT_FALSE(shown(form_.txtName)->testAttribute(Qt::WA_SetCursor));

  Screen::put_MousePointer(pointer_arrow_hourglass);
  ASSERT_NE(nullptr, QApplication::overrideCursor());
  EXPECT_EQ(Qt::BusyCursor, QApplication::overrideCursor()->shape());
  // Qt stacks override cursors. A second pointer must replace the first, or the single reset below
  // would uncover the old one instead of leaving none.
  Screen::put_MousePointer(pointer_hourglass);
  EXPECT_EQ(Qt::WaitCursor, QApplication::overrideCursor()->shape());
  Screen::put_MousePointer(pointer_default);
  EXPECT_EQ(nullptr, QApplication::overrideCursor());
  // From a server's worker thread: the UI thread puts it on.
  std::thread([] { Screen::put_MousePointer(pointer_hourglass); }).join();
  // After join the request has been made but may still be queued; the UI thread carries it out
  // here.
  DoEvents();
  ASSERT_NE(nullptr, QApplication::overrideCursor());
  EXPECT_EQ(Qt::WaitCursor, QApplication::overrideCursor()->shape());
  // The override belongs to the whole application and would otherwise last into later tests.
  Screen::put_MousePointer(pointer_default);
}

TEST_F(FormWindowTest, TheMenuBarShowsTheTopLevelMenusAndTheUsersChoicesRunTheirClick) {
  auto *bar = view_->findChild<QMenuBar *>();
  ASSERT_NE(nullptr, bar);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(QStringList({"&File", "&View"}), texts(bar->actions()));
  // The client area is the form's scale height below the bar.
  EXPECT_EQ(QPoint(80, 8), shown(form_.txtName)->pos());
  EXPECT_EQ(form_.get_ScaleHeight() / 15 + bar->height(), view_->height());

  QAction *file = action(bar->actions(), "&File");
  ASSERT_NE(nullptr, file);
  QTest::keyClick(view_, Qt::Key_F, Qt::AltModifier);
  QMenu *opened = file->menu();
  EXPECT_TRUE(opened->isVisible());  // by its access key
  // Closed again so that the click below is what opens it.
  opened->hide();
  click(bar, bar->actionGeometry(file).center());
  ASSERT_TRUE(opened->isVisible());
  EXPECT_EQ(QStringList({"&Open...", "-", "Recent"}), texts(opened->actions()));
  EXPECT_FALSE(action(opened->actions(), "&Open...")->isEnabled());  // the menu's Click ran as it opened
  // actionGeometry is in the menu's own coordinates, which is what click expects for its target.
  click(opened, opened->actionGeometry(action(opened->actions(), "Recent")).center());
  EXPECT_EQ((std::vector<std::string>{"Recent"}), form_.chosen);

  QAction *grid = action(action(bar->actions(), "&View")->menu()->actions(), "&Grid");
  grid->trigger();
  DoEvents();
  EXPECT_TRUE(form_.mnuViewGrid.get_Checked());
  EXPECT_TRUE(grid->isChecked());
  form_.mnuViewGrid.put_Enabled(false);
  EXPECT_FALSE(grid->isEnabled());

  // Loading the element does not place it in a menu; add() does that, and the bar is then rebuilt.
  // Action pointers taken earlier, such as file and grid, must not be used after this.
  Menu &second = form_.load_element(form_.mnuFileRecent, 1);
  second.put_Caption("Second");
  second.put_Visible(true);
  form_.mnuFile.add(second);
  DoEvents();
  // The bar was made again: its actions are new.
  EXPECT_EQ(QStringList({"&Open...", "-", "Recent", "Second"}), texts(action(bar->actions(), "&File")->menu()->actions()));
  form_.unload_element(second);
  DoEvents();
  // Counts all actions, hidden ones and separators included: Open, the separator and Recent.
  EXPECT_EQ(3, action(bar->actions(), "&File")->menu()->actions().size());
}

TEST_F(FormWindowTest, AnUpDownShowsBareArrowsThatStepItsValue) {
  QWidget *arrows = shown(form_.udnCount);
  ASSERT_NE(nullptr, arrows);
  // The control is two bare buttons, not a spin box with a text field, and the buttons are found
  // by object name.
  EXPECT_EQ(nullptr, arrows->findChild<QLineEdit *>());
  EXPECT_EQ(nullptr, qobject_cast<QAbstractSpinBox *>(arrows));
  auto *up = arrows->findChild<QToolButton *>("up");
  auto *down = arrows->findChild<QToolButton *>("down");
  ASSERT_TRUE(up != nullptr && down != nullptr);
  // Up must lie above down. QRect::bottom() is the last row inside, so buttons that touch give top
  // - 1, and the + 1 lets them share one row.
  EXPECT_LT(up->geometry().bottom(), down->geometry().top() + 1);
  // Two steps up and one down take the value from 0 through 1 and 2 back to 1, and Change copies
  // it into the count box.
  click(up, up->rect().center());
  click(up, up->rect().center());
  click(down, down->rect().center());
  EXPECT_EQ(1, form_.udnCount.get_Value());
  EXPECT_EQ("1", form_.txtCount.get_Text());
  form_.refuse_steps = true;
  click(up, up->rect().center());
  EXPECT_EQ(1, form_.udnCount.get_Value());
  // The fourth delta is the refused step: it was notified, yet the value stayed at 1.
  EXPECT_EQ((std::vector<int32_t>{1, 1, -1, 1}), form_.deltas);
}

}  // namespace
}  // namespace forms
