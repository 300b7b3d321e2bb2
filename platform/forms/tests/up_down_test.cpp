// The up-down control without a display.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "forms/common_controls.h"
#include "no_display.h"

namespace forms {
namespace {

// The design values here, a range of 0 to 3 in steps of 2, make a step overshoot the end after two
// presses.
class Subscript final : public Form {
 public:
  Subscript() : Form("frmSubscript") {}
  UpDown spin{*this, "udnSubscript"};

 protected:
  void design() override {
    spin.Min = 0;
    spin.Max = 3;
    spin.Increment = 2;
  }
};

class UpDownTest : public testing::NoDisplayTest {
 protected:
  Subscript form_;
};

TEST_F(UpDownTest, EveryPressIsNotifiedWithItsDeltaAndTheValueStaysInRange) {
  form_.Load();
  std::vector<int32_t> deltas;
  form_.spin.delta_notification = [&](int32_t delta, bool &) { deltas.push_back(delta); };
  // From 0 the value goes 2, 3, 3, 1: the second step is cut to Max and the third moves nothing,
  // yet each press reports the full Increment of 2 with its sign.
  for (int32_t direction : {1, 1, 1, -1}) form_.spin.user_spin(direction);
  EXPECT_EQ((std::vector<int32_t>{2, 2, 2, -2}), deltas);
  EXPECT_EQ(1, form_.spin.get_Value());
}

TEST_F(UpDownTest, AStepPastTheEndOfAWideRangeStopsThere) {
  form_.Load();
  form_.spin.Max = INT32_MAX;
  form_.spin.Increment = INT32_MAX;
  form_.spin.put_Value(INT32_MAX - 1);
  // The plain sum, INT32_MAX - 1 + INT32_MAX, does not fit in int32_t, so stopping at Max also
  // shows that the step does not wrap.
  form_.spin.user_spin(1);
  EXPECT_EQ(INT32_MAX, form_.spin.get_Value());
}

TEST_F(UpDownTest, AnUnloadPutsTheDesignRangeAndValueBack) {
  form_.Load();
  form_.spin.put_Value(3);
  // A Max set at run time lasts only until the unload, which goes back to the 3 from design().
  form_.spin.Max = 20;
  form_.Unload();
  EXPECT_EQ(0, form_.spin.get_Value());
  EXPECT_EQ(3, form_.spin.Max);
}

}  // namespace
}  // namespace forms
