// Automation calls and the UI's loops, offscreen, with the test server: incoming calls are
// served in Qt's loops, and an outgoing call's wait runs Qt's loop without user input.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "com/apartment.h"
#include "com/basic.h"
#include "com/late_binding.h"
#include "forms/application.h"
#include "forms/form.h"
#include "forms/intrinsic.h"
#include "qt/form_view.h"
#include "remote_fixture.h"

namespace forms {
namespace {

using com::Variant;

class Panel final : public Form {
 public:
  Panel() : Form("frmPanel") {}
  TextBox txtValue{*this, "txtValue"};
};

// Notes whether its form was shown when an event arrived, and hides it.
class HidingSink final : public com::Object<HidingSink, comtest::ISinkTest> {
 public:
  explicit HidingSink(Form &form) : form_(form) {}
  void Event(const std::string &name) override {
    log += name + (form_.get_Visible() ? " while shown;" : " while hidden;");
    form_.Hide();
  }
  void Ask(Variant &) override {}
  std::string get_Log() override { return log; }
  std::string log;

 private:
  Form &form_;
};

class AutomationInLoops : public com::testing::ComTest {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    force_dialogs(true);
  }
  // Without a script the display's dialogs answer: a modal form runs its own loop.
  void SetUp() override {
    unsetenv("QV_PROMPT_SCRIPT");
    ASSERT_TRUE(ensure_application());
  }
};

TEST_F(AutomationInLoops, AnIncomingCallIsServedWhileAModalFormIsOpen) {
  Variant hub = com::CreateObject(comtest::hub_test);
  Panel form;
  com::Ptr<HidingSink> sink = com::make<HidingSink>(form);
  com::call(hub, "Advise", Variant(sink->dispatch()));
  com::call(hub, "FireLater", "event", 300);
  // Should the event never be served, the form still ends.
  bool gave_up = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    gave_up = true;
    form.Hide();
  });
  guard.start(10000);
  form.Show(vb_modal);
  EXPECT_FALSE(gave_up);
  EXPECT_EQ("event while shown;", sink->log);
}

TEST_F(AutomationInLoops, DuringAnOutgoingCallTimersRunWhileAKeyPressWaitsUntilTheCallReturns) {
  Variant server = com::CreateObject(comtest::remote_test);
  Panel form;
  form.Show();
  DoEvents();
  ASSERT_NE(nullptr, form.view());
  auto *edit = qobject_cast<QLineEdit *>(form.view()->widget_of(form.txtValue));
  ASSERT_NE(nullptr, edit);
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  com::call(server, "Pause", 300);
  EXPECT_GT(ticks, 0);
  EXPECT_EQ("", form.txtValue.get_Text());
  EXPECT_TRUE(edit->text().isEmpty());
  DoEvents();
  EXPECT_EQ("a", form.txtValue.get_Text());
}

// The idle loop (a server's between calls, here a wait for posted work) runs Qt's loop with input.
TEST_F(AutomationInLoops, AnIdleWaitRunsQtsLoopInputIncluded) {
  Panel form;
  form.Show();
  DoEvents();
  ASSERT_NE(nullptr, form.view());
  QWidget *edit = form.view()->widget_of(form.txtValue);
  ASSERT_NE(nullptr, edit);
  QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b"));
  std::string seen;
  bool done = false;
  QTimer::singleShot(50, [&] {
    com::post([&] {
      seen = form.txtValue.get_Text();
      done = true;
    });
  });
  com::run_until([&] { return done; });
  EXPECT_EQ("b", seen);
}

}  // namespace
}  // namespace forms
