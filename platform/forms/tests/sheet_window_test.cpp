// A property sheet's window offscreen as the user meets it: a click on a tab shows that page
// alone, Enter presses OK, Esc cancels and a page's hot key reaches it from its focused item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <string>
#include <vector>

#include "forms/dialog.h"
#include "forms/property_sheet.h"
#include "offscreen.h"

namespace forms {
namespace {

// Each number ties a registered template to the page constructed with it, so the two must differ.
constexpr int32_t name_template = 9101;
constexpr int32_t level_template = 9102;

// A page that notes the calls it gets, so a test can tell which of the two pages was reached.
class Page final : public PropertyPage {
 public:
  Page(PropertySheet &sheet, int32_t id) : PropertyPage(sheet, id) {}
  bool OnInitDialog() override {
    // Both pages register the same id and key, so only the focus can decide which one gets it.
    RegisterHotKey(5, hot_key_control, 'T');
    return true;
  }
  void OnHotKey(int32_t id, int32_t, int32_t) override { notes.push_back("hotkey " + std::to_string(id)); }
  void OnReset() override { notes.push_back("reset"); }
  std::vector<std::string> notes;
};

class Sheet final : public PropertySheet {
 public:
  Sheet() : PropertySheet("CWindowSheet", "Window") {}
  bool OnCommand(int32_t id) override {
    // Noted before the base class acts on the command, which may end the dialog.
    commands.push_back(id);
    return PropertySheet::OnCommand(id);
  }
  std::vector<int32_t> commands;
};

class SheetWindowTest : public ViewsTest {
 protected:
  static void SetUpTestSuite() {
    // This function hides the base one, so the offscreen setup must be called by name. The
    // templates are registered here, before any fixture constructs its pages.
    ViewsTest::SetUpTestSuite();
    register_dialog_template(DialogTemplate{name_template, "Name", 160, 60, {{11, ItemKind::edit, "", 7, 7, 80, 12}}});
    register_dialog_template(DialogTemplate{level_template, "Level", 160, 60, {{21, ItemKind::edit, "", 7, 7, 80, 12}}});
  }
  SheetWindowTest() {
    sheet_.AddPage(name_);
    sheet_.AddPage(level_);
  }

  QWidget *shown(Control &control) { return widget<QWidget>(sheet_, control); }
  static void send_key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *target = QApplication::focusWidget();
    ASSERT_NE(nullptr, target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
    DoEvents();
  }
  // Runs action in the sheet's modal loop; a sheet the action left open is ended with -1.
  int32_t run(std::function<void()> action) {
    // Queued before DoModal blocks, so the action runs inside the modal loop. A failed ASSERT
    // returns from the action alone; EndDialog then still ends the loop, and -1 differs from the
    // codes of OK, 1, and Cancel, 0.
    when_shown([this, action] {
      action();
      if (sheet_.get_Visible()) sheet_.EndDialog(-1);
    });
    return sheet_.DoModal();
  }

  // Must stay declared before the pages: they take a reference to the sheet when constructed, and
  // are destroyed before it.
  Sheet sheet_;
  Page name_{sheet_, name_template}, level_{sheet_, level_template};
};

TEST_F(SheetWindowTest, ATabClickShowsItsPageAloneAndEnterPressesOk) {
  int32_t code = run([this] {
    // tab_strip() gives a const reference, while the widget lookup takes a mutable Control.
    auto *bar = qobject_cast<QTabBar *>(shown(const_cast<TabStrip &>(sheet_.tab_strip())));
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(2, bar->count());
    EXPECT_EQ("Level", bar->tabText(1).toStdString());
    QPoint at = bar->tabRect(1).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), bar->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), bar->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    DoEvents();
    EXPECT_EQ(1, sheet_.GetActiveIndex());
    EXPECT_EQ(1, bar->currentIndex());
    QWidget *level = shown(*level_.item(21));
    ASSERT_NE(nullptr, level);
    EXPECT_TRUE(level->isVisible());
    EXPECT_FALSE(shown(*name_.item(11))->isVisible());
    // Enter is sent to the focused edit on the second page, so it has to travel from the item to
    // the sheet's OK.
    level->setFocus();
    DoEvents();
    send_key(Qt::Key_Return);
  });
  EXPECT_EQ(1, code);
  EXPECT_EQ((std::vector<int32_t>{id_ok}), sheet_.commands);
}

TEST_F(SheetWindowTest, EscCancelsResettingTheActivePage) {
  int32_t code = run([this] {
    shown(*name_.item(11))->setFocus();
    DoEvents();
    send_key(Qt::Key_Escape);
  });
  EXPECT_EQ(0, code);
  EXPECT_EQ((std::vector<int32_t>{id_cancel}), sheet_.commands);
  // The first page is the active one, as no tab was clicked, and it is reset exactly once.
  EXPECT_EQ((std::vector<std::string>{"reset"}), name_.notes);
}

TEST_F(SheetWindowTest, AHotKeyTypedInAPagesItemReachesThatPage) {
  run([this] {
    QWidget *edit = shown(*name_.item(11));
    ASSERT_NE(nullptr, edit);
    edit->setFocus();
    DoEvents();
    // The action leaves the sheet open, so run() ends it with -1; the code is not checked here.
    send_key(Qt::Key_T, Qt::ControlModifier);
  });
  EXPECT_EQ((std::vector<std::string>{"hotkey 5"}), name_.notes);
  EXPECT_TRUE(level_.notes.empty());
}

}  // namespace
}  // namespace forms
