/*
 * Checks how the validator resolves names against the list of variables, against declarations and
 * against the scope of a procedure. Each test validates a small text and compares the lines that
 * carry an error number, in line order, with the expected ones; an empty list means the text must
 * pass. BodyErrors counts lines from the start of the body, whereas tests that call ErrorsIn
 * directly count from the start of the whole text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "validator_fixture.h"

namespace {

using Variables = std::vector<std::string>;

struct TagCase {
  Variables variables;
  std::string body;
  std::vector<LineError> errors;  // lines of the body, counted from 1
};

std::vector<LineError> BodyErrors(const Variables& variables, const std::string& body) {
  std::vector<LineError> errors = ErrorsIn(InProcedure("DECLARE REAL x\n" + body + "\n"), variables);
  for (LineError& error : errors) error.line -= 3;
  return errors;
}

TEST(RxiTags, TheVariableListMakesTagsArrayTagsAndMembers) {
  // In these cases 62027 answers a name that resolves to nothing, 62031 a number of subscripts
  // that does not fit the listed entry, 62008 a member that is not accepted, and 62029 a change
  // operand on something other than a tag.
  const TagCase cases[] = {
      {{"TANK"}, "TANK = 1", {}},
      {{"TANK"}, "x = TANK + 1", {}},
      {{"OTHER"}, "TANK = 1", {{1, 62027}}},
      {{}, "TANK = 1", {{1, 62027}}},
      // Only TANK[0][0] listed: TANK is an array tag of two dimensions.
      {{"TANK[0][0]"}, "TANK[1][2] = 1", {}},
      {{"TANK[0][0]"}, "TANK[1] = 1", {{1, 62031}}},
      {{"TANK[0][0]"}, "x = TANK[1][x + 1] * 2", {}},
      // The first entry that matches decides.
      {{"TANK[0]", "TANK"}, "TANK[1] = 1", {}},
      {{"TANK[0]", "TANK"}, "TANK = 1", {{1, 62031}}},
      {{"TANK", "TANK[0]"}, "TANK = 1", {}},
      {{"TANK[1]"}, "TANK = 1", {{1, 62027}}},
      // Members: the member entry counts one subscript more than the array has dimensions.
      {{"TANK[0]", "TANK[0][0].LEVEL"}, "x = TANK[1].LEVEL", {}},
      {{"TANK[0]", "TANK[0][0].LEVEL"}, "x = TANK[1].NOPE", {{1, 62008}}},
      {{"TANK[0]", "TANK.LEVEL"}, "x = TANK[1].LEVEL", {{1, 62031}}},
      {{"TANK[0]", "TANK[0][0].LEVEL"}, "TANK[1].LEVEL = x", {}},
      {{"TANK[0]", "TANK[0][0]." + std::string(17, 'M')}, "x = TANK[1]." + std::string(17, 'M'), {{1, 62008}}},
      // The tag reference refuses a name over 32 characters, though the list holds it.
      {{std::string(40, 'T') + "[0]", std::string(40, 'T') + "[0][0].LEVEL"}, "x = " + std::string(40, 'T') + "[1].LEVEL",
       {{1, 62008}}},
      {{"MOTOR.SPEED"}, "x = MOTOR.SPEED", {}},
      {{"PLC:MOTOR.SPEED"}, "x = PLC:MOTOR.SPEED", {}},
      {{"MOTOR[0].SPEED"}, "x = MOTOR.SPEED", {}},
      {{"MOTOR[0][0].SPEED"}, "x = MOTOR.SPEED", {{1, 62031}}},
      // The change operand takes tags only.
      {{"TANK[0]", "PUMP"}, "x = ?PUMP + ?TANK[2]", {}},
      {{"PUMP"}, "x = ?x", {{1, 62029}}},
  };
  for (const TagCase& c : cases) EXPECT_EQ(BodyErrors(c.variables, c.body), c.errors) << c.body;
}

TEST(RxiTags, TagTypedDeclarationsNameListedTags) {
  const Variables variables = {"PUMP", "TANK[0]"};
  // TANK is declared without subscripts although it is listed as TANK[0], and PUMP may be declared
  // twice with different tag types.
  EXPECT_EQ(ErrorsIn("DECLARE TAG PUMP, TANK\nDECLARE ANALOG PUMP\n", variables), std::vector<LineError>{});
  EXPECT_EQ(ErrorsIn("DECLARE DIGITAL PUMP, VALVE\n", variables), (std::vector<LineError>{{1, 62008}}));
  EXPECT_EQ(ErrorsIn("DECLARE TAG PUMP[2]\n", variables), (std::vector<LineError>{{1, 62032}}));
  EXPECT_EQ(ErrorsIn(InProcedure("DECLARE FLOAT PUMP\nPUMP = PUMP + 1\n"), variables), std::vector<LineError>{});
}

TEST(RxiTags, KeywordsIgnoreCaseButNamesDoNot) {
  EXPECT_EQ(ErrorsIn("proc P\nbegin\nreturn\nEnd\n"), std::vector<LineError>{});
  EXPECT_EQ(ErrorsIn(InProcedure("DECLARE INTEGER count\ncount = 1\nCOUNT = 2\n")), (std::vector<LineError>{{5, 62027}}));
  EXPECT_EQ(ErrorsIn(InProcedure("pump = 1\n"), {"PUMP"}), (std::vector<LineError>{{3, 62027}}));
}

TEST(RxiTags, LocalsLeaveWithTheirProcedure) {
  EXPECT_EQ(ErrorsIn("PROC A(INTEGER n)\nBEGIN\nDECLARE REAL r\nr = n\nEND\nPROC B\nBEGIN\nr = 1\nn = 2\nEND\n"),
            (std::vector<LineError>{{8, 62027}, {9, 62027}}));
  // A local may take the name of a global without an error.
  EXPECT_EQ(ErrorsIn("DECLARE INTEGER g\nPROC A\nBEGIN\nDECLARE INTEGER g\ng = 1\nEND\n"), std::vector<LineError>{});
}

}  // namespace
