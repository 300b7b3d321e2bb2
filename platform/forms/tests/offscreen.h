// Tests of the views offscreen, with the display's dialogs forced to answer.
#pragma once

#include <gtest/gtest.h>

#include <QTimer>
#include <cstdlib>
#include <functional>

#include "com/testing/com_environment.h"
#include "forms/application.h"
#include "forms/form.h"
#include "qt/form_view.h"

namespace forms {

class ViewsTest : public com::testing::ComTest {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    force_dialogs(true);
  }
  template <class W>
  static W *widget(Form &form, Control &control) {
    DoEvents();
    return form.view() == nullptr ? nullptr : qobject_cast<W *>(form.view()->widget_of(control));
  }
  // Without a script the display's dialogs answer.
  void SetUp() override { unsetenv("QV_PROMPT_SCRIPT"); }
  // Runs action from the loop of the dialog that opens next.
  static void when_shown(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }
};

}  // namespace forms
