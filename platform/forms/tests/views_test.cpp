// The views offscreen, with the display's dialogs forced to answer.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "com/error.h"
#include "com/prompt.h"
#include "com/testing/com_environment.h"
#include "demo_form.h"
#include "forms/application.h"
#include "forms/clipboard.h"
#include "forms/intrinsic.h"
#include "forms/qt_host.h"
#include "offscreen.h"
#include "qt/form_view.h"

namespace forms {
namespace {

// The answer button hides this form instead of unloading it, so a test can still read ButtonPushed
// and the controls after a modal Show returns. The counters are plain members that an unload does
// not reset, which lets the tests count loads and close questions across several showings.
class Question final : public Form {
 public:
  Question() : Form("frmQuestion") {
    cmdAnswer.Click = [this] {
      ButtonPushed = 1;
      Hide();
    };
  }
  Label lblPrompt{*this, "lblPrompt"};
  TextBox txtValue{*this, "txtValue"};
  CommandButton cmdAnswer{*this, "cmdAnswer"};
  int ButtonPushed = 0;
  int loads = 0;
  std::vector<int16_t> query_reasons;

 protected:
  void design() override { lblPrompt.put_Caption("Name:"); }
  void Form_Load() override { ++loads; }
  void Form_QueryUnload(int16_t &, int16_t reason) override { query_reasons.push_back(reason); }
};

TEST_F(ViewsTest, TheDemoFormShowsItsControlsAtTheirPlaces) {
  formsdemo::DemoForm form(QV_FORMS_DEMO_ICONS);
  form.Show();
  ASSERT_TRUE(application_made());
  EXPECT_EQ(15, Screen::TwipsPerPixelX());
  QWidget *alarms = widget<QWidget>(form, form.chkAlarms);
  ASSERT_NE(nullptr, alarms);
  // At 15 twips to the pixel, this place is 120 by 240 twips on the form.
  EXPECT_EQ(QPoint(8, 16), alarms->pos());
  EXPECT_TRUE(alarms->isVisible());
}

TEST_F(ViewsTest, TheDemoProgramWritesAPictureOfTheShownForm) {
  std::string png = environment_.runtime_dir() + "/demo.png";
  const char *argv[] = {FORMSDEMO, "--screenshot", png.c_str(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(0, posix_spawn(&child, FORMSDEMO, nullptr, nullptr, const_cast<char **>(argv), environ));
  int status = 0;
  // The picture is complete only once the child has ended, so the wait has to come before the file
  // is read.
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  // A sample of every fourth pixel each way is enough to tell a drawn form from a blank one, which
  // would give a single colour.
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 4) {
    for (int x = 0; x < picture.width(); x += 4) colours.insert(picture.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 1u);
}

TEST_F(ViewsTest, AModalFormEndsWhenAButtonHidesIt) {
  Question form;
  // The press has to be arranged before the modal Show, because that call returns only after the
  // button's handler has hidden the form.
  when_shown([&] {
    if (auto *button = widget<QPushButton>(form, form.cmdAnswer)) button->click();
  });
  form.Show(vb_modal);
  EXPECT_EQ(1, form.ButtonPushed);
  EXPECT_FALSE(form.get_Visible());
  EXPECT_NE(std::string::npos, environment_.log().find("(dialog)")) << environment_.log();
}

TEST_F(ViewsTest, TheCloseBoxAsksWithReasonZeroAndTheNextUseLoadsTheFormAgain) {
  Question form;
  form.Show();
  // Hiding by the button leaves the form loaded, so the Show after it does not run Form_Load
  // again; loads is still 1 when the close box is used.
  form.cmdAnswer.user_click();
  form.Show();
  form.lblPrompt.put_Caption("Changed");
  DoEvents();
  ASSERT_NE(nullptr, form.view());
  form.view()->close();
  // Exactly one entry is expected: the earlier Hide must not ask Form_QueryUnload, only the close
  // does.
  EXPECT_EQ((std::vector<int16_t>{unload_close_box}), form.query_reasons);
  EXPECT_FALSE(form.loaded());
  EXPECT_EQ(1, form.ButtonPushed);
  // This Show loads the form a second time and design() runs again, so the caption "Changed" is
  // gone, while ButtonPushed, a plain member, kept its 1 through the unload.
  form.Show();
  EXPECT_EQ(2, form.loads);
  EXPECT_EQ("Name:", form.lblPrompt.get_Caption());
  auto *label = widget<QLabel>(form, form.lblPrompt);
  ASSERT_NE(nullptr, label);
  EXPECT_EQ("Name:", label->text());
}

TEST_F(ViewsTest, ScriptedAnswersComeBeforeTheDialogs) {
  setenv("QV_PROMPT_SCRIPT", environment_.prompt_script().c_str(), 1);
  environment_.write_script({"form frmQuestion 1 txtValue=Pump", "msgbox 7", "form frmOther 1"});
  Question form;
  // Nothing presses a button here: the first script line answers the modal Show and fills
  // txtValue, so the call returns by itself.
  form.Show(vb_modal);
  EXPECT_EQ(1, form.ButtonPushed);
  EXPECT_EQ("Pump", form.txtValue.get_Text());
  // The next script line gives 7, the Windows answer No. The style 36 is 4 for Yes and No plus 32
  // for the question icon.
  EXPECT_EQ(com::prompt::no, com::prompt::msgbox("Save?", 36));
  // A modeless form takes no line naming another form: it shows.
  Question modeless;
  modeless.Show();
  EXPECT_EQ(0, modeless.ButtonPushed);
  EXPECT_NE(nullptr, modeless.view());
}

TEST_F(ViewsTest, AQuestionBoxOfferingYesAndNoAnswersAsPressed) {
  for (auto [pressed, answer] : {std::pair{QMessageBox::Yes, com::prompt::yes}, {QMessageBox::No, com::prompt::no}}) {
    ensure_application();
    QMessageBox::StandardButtons offered;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // A named std::function, captured by reference, so that the lambda can schedule itself again.
    // It must outlive its timers, which holds because msgbox below blocks in the same scope until
    // the press has happened.
    std::function<void()> press = [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      // The box may not be the active modal window yet; try again in 10 ms instead of failing.
      if (box == nullptr) return QTimer::singleShot(10, press);
      // Buttons and icon are read before the click, since the click ends the box.
      offered = box->standardButtons();
      icon = box->icon();
      box->button(pressed)->click();
    };
    when_shown(press);
    EXPECT_EQ(answer, com::prompt::msgbox("Save the changes?", com::prompt::yes_no | com::prompt::icon_question));
    EXPECT_EQ(QMessageBox::Yes | QMessageBox::No, offered);
    EXPECT_EQ(QMessageBox::Question, icon);
  }
}

TEST_F(ViewsTest, Windows1252TextShowsAsUnicodeAndReadsBackAsTheSameBytes) {
  Question form;
  // The literal is split before the "e" because e is a hexadecimal digit and would otherwise be
  // taken into the \xdf escape.
  const std::string size = "Gr\xf6\xdf" "e";
  form.txtValue.put_Text(size);
  form.Show();
  auto *line = widget<QLineEdit>(form, form.txtValue);
  ASSERT_NE(nullptr, line);
  EXPECT_EQ(QString::fromUtf8("Größe"), line->text());
  line->setText(QString::fromUtf8("Größe €"));
  // QLineEdit sends textEdited only for edits by the user, not for setText, so the test sends it
  // to stand for typing.
  emit line->textEdited(line->text());
  // The euro sign is the single byte 0x80 in Windows-1252.
  EXPECT_EQ(size + " \x80", form.txtValue.get_Text());
}

TEST_F(ViewsTest, TheClipboardKeepsTextAndNamedFormats) {
  ensure_application();
  Clipboard::Clear();
  Clipboard::SetText("Gr\xf6\xdf" "e");
  int16_t node = RegisterClipboardFormat("Quorvane Node");
  Clipboard::SetData(node, "n1");
  EXPECT_EQ("Gr\xf6\xdf" "e", Clipboard::GetText());
  EXPECT_EQ("n1", Clipboard::GetData(node));
  std::vector<int16_t> formats = Clipboard::formats();
  EXPECT_NE(formats.end(), std::find(formats.begin(), formats.end(), node));
}

// The order of the members matters: cells takes surface as its parent, so surface must be
// constructed first.
class Hosting final : public Form {
 public:
  Hosting() : Form("frmHosting") {}
  UserControl surface{*this, "ctlGrid"};
  HostedControl cells{surface, "cells", "test-cells"};
};

TEST_F(ViewsTest, HostedControlsGetTheWidgetTheirFactoryMakesInsideTheirUserControl) {
  qt_host::register_factory("test-cells", [](HostedControl &, QWidget *parent) { return new QLabel("cells", parent); });
  Hosting form;
  std::vector<std::string> events;
  form.surface.Show = [&] { events.push_back("Show"); };
  form.surface.Hide = [&] { events.push_back("Hide"); };
  form.surface.Move(300, 150, 3000, 1500);
  form.cells.Move(150, 75, 1500, 750);
  form.Show();
  auto *cells = widget<QLabel>(form, form.cells);
  ASSERT_NE(nullptr, cells);
  // Twips divided by 15 give 150/15 = 10, 75/15 = 5, 1500/15 = 100 and 750/15 = 50. The place is
  // relative to the user control, so the surface's own 300 and 150 do not enter.
  EXPECT_EQ(QRect(10, 5, 100, 50), cells->geometry());
  EXPECT_EQ(form.view()->widget_of(form.surface), cells->parentWidget());
  form.Hide();
  EXPECT_EQ((std::vector<std::string>{"Show", "Hide"}), events);
}

TEST_F(ViewsTest, KeysReachTheTreeAsWindowsCodesAndACodeSetToZeroIsSwallowed) {
  formsdemo::DemoForm form(QV_FORMS_DEMO_ICONS);
  form.Show();
  std::vector<std::pair<int16_t, int16_t>> seen;
  // The code comes by reference so that the handler can change it. It is recorded before being set
  // to zero, which is why Delete still appears as 46 below.
  form.tvwPlant.KeyDown = [&](int16_t &code, int16_t shift) {
    seen.emplace_back(code, shift);
    if (code == 46) code = 0;
  };
  auto *tree = widget<QTreeWidget>(form, form.tvwPlant);
  ASSERT_NE(nullptr, tree);
  struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (Press press : {Press{Qt::Key_F2, Qt::ShiftModifier}, Press{Qt::Key_A, Qt::ControlModifier},
                      Press{Qt::Key_Delete, Qt::NoModifier}}) {
    QKeyEvent event(QEvent::KeyPress, press.key, press.modifiers);
    event.setAccepted(false);
    QApplication::sendEvent(tree, &event);
  }
  // Windows key codes: F2 is 113, A is 65 and Delete is 46. The second number is the shift state,
  // 1 for Shift and 2 for Ctrl.
  EXPECT_EQ((std::vector<std::pair<int16_t, int16_t>>{{113, 1}, {65, 2}, {46, 0}}), seen);
}

TEST_F(ViewsTest, AShowFromAnotherThreadThanTheUisRaises5) {
  ensure_application();
  Question form;
  int32_t raised = 0;
  // The error has to be caught inside the thread, as an exception leaving a thread's function ends
  // the program. The join below makes raised readable without a race.
  std::thread other([&] {
    try {
      form.Show();
    } catch (const com::Error &error) {
      raised = error.number();
    }
  });
  other.join();
  EXPECT_EQ(5, raised);
}

}  // namespace
}  // namespace forms
