// The tag editor that the language data starts for a missing tag: the real program, in a process
// of its own, its sheet answered by the prompt script.
#include <gtest/gtest.h>

#include "cCfgTableSession.h"
#include "child_process.h"
#include "logic_sample.h"

namespace exprit {
namespace {

class CreateTagProcess : public testing::LogicSample {
 protected:
  size_t sheets_shown() const {
    std::string log = environment_.log();
    size_t count = 0;
    for (size_t at = log.find("form CTagSheet title="); at != std::string::npos;
         at = log.find("form CTagSheet title=", at + 1)) {
      ++count;
    }
    return count;
  }
};

TEST_F(CreateTagProcess, AMissingTagIsCreatedInTheTagEditorBeforeItIsListed) {
  environment_.write_script({"form CTagSheet 1", "form CTagSheet 1"});
  EXPECT_EQ(com::S_OK, helper_.CreateTag("NEWTAG", 1, "FLOAT"));
  EXPECT_EQ(1u, sheets_shown()) << environment_.log();
  EXPECT_NE(std::string::npos, environment_.log().find("NEWTAG")) << environment_.log();
  EXPECT_TRUE(cCfgTableSession(install(), app()).TagExists("NEWTAG")) << environment_.log();

  ASSERT_EQ(0, helper_.GatherData());
  std::string rowid;
  EXPECT_EQ(40000, helper_.AddRXITag("LEVEL2", 0, &rowid));
  EXPECT_EQ(2u, sheets_shown());
  EXPECT_FALSE(rowid.empty());
  EXPECT_EQ("TANK PUMP1 SETPOINT LEVEL2", rows("rxitags", "SHARED"));
  EXPECT_TRUE(cCfgTableSession(install(), app()).TagExists("LEVEL2"));
  // A tag that exists opens no sheet.
  EXPECT_EQ(20000, helper_.AddRXITag("FLOW", 1));
  EXPECT_EQ(2u, sheets_shown());
}

TEST_F(CreateTagProcess, WithoutTheTagEditorsClassNothingIsAdded) {
  ChildProcess unregister({QV_TAGEDITOR_PROGRAM, "-UnregServer"});
  ASSERT_EQ(0, unregister.wait());
  EXPECT_LT(helper_.CreateTag("NEWTAG", 0, ""), 0);
  ASSERT_EQ(0, helper_.GatherData());
  EXPECT_EQ(-1, helper_.AddRXITag("LEVEL2", 0));
  EXPECT_EQ(-1, helper_.AddRXITrigger("LEVEL2", 0, "level", "COMPILED"));
  EXPECT_EQ("TANK PUMP1 SETPOINT", rows("rxitags", "SHARED"));
  // An existing tag needs no tag editor.
  EXPECT_EQ(20000, helper_.AddRXITrigger("FLOW", 0, "flow", "COMPILED"));
}

}  // namespace
}  // namespace exprit
