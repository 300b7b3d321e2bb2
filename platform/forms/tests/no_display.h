// Tests without a display: neither QT_QPA_PLATFORM nor DISPLAY nor WAYLAND_DISPLAY is set, so
// no Qt application may be made; each test checks that none was.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "com/testing/com_environment.h"
#include "forms/application.h"
#include "forms/form.h"

namespace forms::testing {

class NoDisplayTest : public com::testing::ComTest {
 protected:
  static void SetUpTestSuite() {
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(variable);
  }
  void TearDown() override { EXPECT_FALSE(application_made()); }
};

}  // namespace forms::testing
