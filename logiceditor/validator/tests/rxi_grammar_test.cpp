#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "validator_fixture.h"

namespace {

// The number stands first here, whereas LineError takes the line first.
struct ErrorCase {
  int32_t number;
  std::string source;
  size_t line;
};

// Each error the grammar raises, from the smallest text that shows it, and no other error.
TEST(RxiGrammar, EachErrorLandsOnItsLine) {
  const std::string two_parameters = "DECLARE PROC Q(INTEGER, INTEGER)\nPROC P\nBEGIN\n";
  const ErrorCase cases[] = {
      {62003, "x = 1\n", 1},
      {62004, "DECLARE FOO a\n", 1},
      {62004, "DECLARE FUNCTION TAG f\n", 1},
      {62004, "DECLARE PROC Q(TAG)\n", 1},
      {62005, "DECLARE INTEGER a b\n", 1},
      {62005, "DECLARE PROC Q R\n", 1},
      {62005, "CONST c = 1 2\n", 1},
      {62006, InProcedure("DECLARE INTEGER a, b\na = (a + b\n"), 4},
      {62006, "DECLARE PROC Q(INTEGER\n", 1},
      {62008, InProcedure("DECLARE INTEGER x\nx = y\n"), 4},
      {62008, "DECLARE TAG NOPE\n", 1},
      {62009, InProcedure("DECLARE INTEGER a\nIF a > 1\na = 1\nENDIF\n"), 4},
      {62010, InProcedure("DECLARE INTEGER a\nIF a THEN\na = 1\n"), 6},
      {62011, InProcedure("DECLARE INTEGER a\nWHILE a\na = 1\n"), 6},
      {62012, "CONST c = 0b102\n", 1},
      {62013, "CONST c = 0x1G\n", 1},
      {62014, "PROC 5\nBEGIN\nEND\n", 1},
      {62014, "PROC", 1},
      {62015, "PROC P\nBEGIN\nEND\nPROC P\nBEGIN\nEND\n", 4},
      {62015, "DECLARE INTEGER P\nPROC P\nBEGIN\nRETURN\nEND\n", 2},
      {62016, "PROC P\nx = 1\nEND\n", 2},
      {62017, "PROC P\nBEGIN\nRETURN\n", 3},
      {62017, InProcedure("BEGIN\nRETURN\n"), 5},
      {62018, InProcedure("DECLARE INTEGER a\nCALL a\n"), 4},
      {62020, InProcedure("DECLARE INTEGER a, b\na = 1 b = 2\n"), 4},
      {62021, "DECLARE INTEGER a\nDECLARE REAL a\n", 2},
      {62021, "DECLARE INTEGER a\nDECLARE PROC a\n", 2},
      {62022, "DECLARE INTEGER\n", 1},
      {62023, InProcedure("CALL NOWHERE\n"), 3},
      {62023, InProcedure("CALL \"NOWHERE\"(1, 2)\n"), 3},
      {62024, two_parameters + "Q\nEND\n", 4},
      {62024, InProcedure("DECLARE REAL r\nr = SQRT\n"), 4},
      {62025, two_parameters + "Q(1)\nEND\n", 4},
      {62025, InProcedure("DECLARE REAL r\nr = MAX(1)\n"), 4},
      {62026, InProcedure("DECLARE INTEGER a\na 5\n"), 4},
      {62027, InProcedure("COUNT = 1\n"), 3},
      {62027, InProcedure("ENDIF\n"), 3},
      {62027, InProcedure("DECLARE INTEGER a\nON CHANGE a, 5\n"), 4},
      {62028, InProcedure("DECLARE INTEGER a\nON a\n"), 4},
      {62029, InProcedure("DECLARE INTEGER a\na = ?5\n"), 4},
      {62029, InProcedure("DECLARE INTEGER a\na = ?a\n"), 4},
      {62030, InProcedure("DECLARE INTEGER a\na = ?(a)\n"), 4},
      {62031, "DECLARE INTEGER a[1][2][3][4][5][6][7][8][9]\n", 1},
      {62031, InProcedure("DECLARE INTEGER a[4]\na = 1\n"), 4},
      {62031, InProcedure("DECLARE INTEGER a[4]\na[1 = 1\n"), 4},
      {62032, "DECLARE INTEGER x\nDECLARE TAG x[3]\n", 2},
      {62033, InProcedure("DECLARE INTEGER a\na = * 3\n"), 4},
      {62034, "DECLARE PROC Q(INTEGER)\nPROC Q\nBEGIN\nEND\n", 2},
      {62034, "PROC Q(INTEGER x)\nBEGIN\nEND\nDECLARE PROC Q\n", 4},
      {62034, "PROC Q\nBEGIN\nEND\nPROC P\nBEGIN\nQ(\nEND\n", 6},
      {62038, "PROC Q\nBEGIN\nEND\nPROC P\nBEGIN\nDECLARE INTEGER a\na = Q + 1\nEND\n", 7},
      {62041, "CBEGIN\nint x;\n", 2},
  };
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(ErrorsIn(c.source), (std::vector<LineError>{{c.line, c.number}})) << c.source;
  }
}

TEST(RxiGrammar, ErrorsGoOnWithTheFollowingStatements) {
  // Without THEN, the statements inside the IF are still checked.
  EXPECT_EQ(ErrorsIn(InProcedure("DECLARE INTEGER a\nIF a > 1\na = (1\nENDIF\nb = 2\n")),
            (std::vector<LineError>{{4, 62009}, {5, 62006}, {7, 62027}}));
  // One IF without ENDIF inside a WHILE leaves the WHILE and the procedure whole.
  EXPECT_EQ(ErrorsIn(InProcedure("DECLARE INTEGER a\nWHILE a\nIF a THEN\na = 1\nWEND\na = 2\n")),
            (std::vector<LineError>{{7, 62010}}));
  // A procedure that cannot be defined is skipped to its matching END.
  EXPECT_EQ(ErrorsIn("DECLARE INTEGER P\nPROC P\nBEGIN\n{\nx\n}\nEND\nPROC Q\nBEGIN\nz = 1\nEND\n"),
            (std::vector<LineError>{{2, 62015}, {10, 62027}}));
}

TEST(RxiGrammar, ConstantsAndArraySizesFollowTheNumberRules) {
  // A text that is no real either gets its error from the integer reading. In 1.5x that reading
  // stops at the '.', no digit in any base, hence 62013; in 1e it stops at the e, a hexadecimal
  // digit but no decimal one, hence 62012. 09 fails as octal yet passes as a real, and 70000
  // passes because constants are not held to 16 bits.
  const std::pair<std::string, int32_t> constants[] = {
      {"12L", 0}, {"0x1F", 0}, {"0X1f", 0}, {"0b101", 0}, {"0d99", 0}, {"017", 0}, {"0", 0},
      {"70000", 0}, {"- 5", 0}, {"1.5e3", 0}, {"2.", 0}, {"1E-2", 0},
      {"09", 0} /* digits alone are a real */, {"0b102", 62012}, {"0d1A", 62012}, {"0x1G", 62013}, {"1.5x", 62013},
      {"17O", 62013}, {"0x", 62013}, {"1e", 62012}, {"name", 62013}, {"\"text\"", 62013},
  };
  for (const auto& [value, error] : constants) {
    const std::vector<LineError> expected = error == 0 ? std::vector<LineError>{} : std::vector<LineError>{{1, error}};
    EXPECT_EQ(ErrorsIn("CONST c = " + value + "\n"), expected) << value;
  }
  // Sizes have no real reading to fall back on, so 08 fails here although 09 is a valid constant.
  // 65535 is the largest size, and the name of a constant is not accepted in place of its digits.
  const std::pair<std::string, bool> sizes[] = {
      {"0x10", true}, {"65535", true}, {"010", true}, {"0b11", true},
      {"65536", false}, {"12L", false}, {"1.5", false}, {"LIMIT", false}, {"08", false},
  };
  for (const auto& [size, valid] : sizes) {
    const std::vector<LineError> expected = valid ? std::vector<LineError>{} : std::vector<LineError>{{2, 62031}};
    EXPECT_EQ(ErrorsIn("CONST LIMIT 4\nDECLARE INTEGER a[" + size + "]\n"), expected) << size;
  }
  // Eight dimensions are the most allowed; the ninth gives 62031 in the table of errors above.
  EXPECT_EQ(ErrorsIn("DECLARE INTEGER a[1][2][3][4][5][6][7][8]\n"), std::vector<LineError>{});
}

TEST(RxiGrammar, CallsCountTheirArguments) {
  const std::string prologue = "DECLARE PROC Q(INTEGER, INTEGER)\nDECLARE PROC N\nPROC P\nBEGIN\n";
  // Each wrong count has its own number: no list at all gives 62024, too few arguments 62025, too
  // many 62034, and an unclosed list 62006. A procedure without parameters may be called with or
  // without empty parentheses.
  const std::pair<std::string, std::vector<LineError>> cases[] = {
      {"Q(1, 2)", {}},
      {"CALL Q(1, 2 + 3)", {}},
      {"Q(1)", {{5, 62025}}},
      {"Q", {{5, 62024}}},
      {"Q(1, 2, 3)", {{5, 62034}}},
      {"Q(1, 2", {{5, 62006}}},
      {"N", {}},
      {"N()", {}},
      {"CALL N()", {}},
  };
  for (const auto& [call, errors] : cases) EXPECT_EQ(ErrorsIn(prologue + call + "\nEND\n"), errors) << call;
}

TEST(RxiGrammar, EmbeddedBlocksEndAtALineStartingWithCend) {
  // The rest of the CBEGIN line is skipped with the block, so its open parenthesis does no harm,
  // and white space may precede the end word.
  EXPECT_EQ(ErrorsIn("CBEGIN anything (\nint x = ((;\n   cend\nPROC P\nBEGIN\nEND\n"), std::vector<LineError>{});
  EXPECT_EQ(ErrorsIn("CBEGIN\nx\nCEND of block\nPROC P\nBEGIN\nEND\n"), std::vector<LineError>{});
  EXPECT_EQ(ErrorsIn(InProcedure("CBEGIN\nreturn 0;\ncend\nRETURN\n")), std::vector<LineError>{});
  EXPECT_EQ(ErrorsIn("CBEGIN\n  Cend\nPROC P\nBEGIN\nEND\n"), (std::vector<LineError>{{5, 62041}}));
}

// Two procedures with all the constructs of the language, as an application holds them.
TEST(RxiGrammar, ARealisticFileValidatesWithoutErrors) {
  // Each line ends in a carriage return and a line feed, and the two procedures use both block
  // styles, BEGIN with END and braces. PUMP1 is used as a tag in FILL without a declaration and
  // declared in MAIN, so both ways to a tag are covered.
  const std::string source =
      "\r\n#Name:\r\n#Date:\r\n#Function: pump control\r\n#Trigger:START1#\r\n"
      "CONST LIMIT = 100\r\n"
      "CONST LOW = -0.5e1\r\n"
      "DECLARE INTEGER count, levels[10][2]\r\n"
      "DECLARE REAL average\r\n"
      "DECLARE PROC FILL(INTEGER, REAL)\r\n"
      "DECLARE FUNCTION REAL SCALE(REAL), OFFSET\r\n"
      "\r\n"
      "PROC FILL(INTEGER n, REAL rate)\r\n"
      "BEGIN\r\n"
      "\tDECLARE INTEGER i\r\n"
      "\ti = 0\r\n"
      "\tWHILE i < n AND i <> 10\r\n"
      "\t\tlevels[i][0] = levels[i][1] + 1  # carried over\r\n"
      "\t\ti = i + 1\r\n"
      "\tWEND\r\n"
      "\tIF rate > LIMIT OR rate < LOW THEN\r\n"
      "\t\tPUMP1 = 0\r\n"
      "\tELSE\r\n"
      "\t\tPUMP1 = SCALE(rate) * OFFSET() ^ 2\r\n"
      "\tENDIF\r\n"
      "END\r\n"
      "\r\n"
      "PROC MAIN\r\n"
      "{\r\n"
      "\tDECLARE REAL level\r\n"
      "\tDECLARE ANALOG PUMP1\r\n"
      "\tlevel = TANK[1].LEVEL\r\n"
      "\taverage = (level + MOTOR.SPEED) / 2; count = count MOD 3\r\n"
      "\tIF ABS(average - level) >= 0.5 AND NOT count = 3 THEN\r\n"
      "\t\tCALL FILL(count, MAX(average, MID(\"abc\", 1, 2)))\r\n"
      "\tENDIF\r\n"
      "\tTANK[count] = ?PUMP1 & -1\r\n"
      "\tPRINT \"level\", level, TIME\r\n"
      "\tON CHANGE PUMP1, TANK\r\n"
      "\tWAIT 5\r\n"
      "\tRETURN\r\n"
      "}\r\n";
  // The entries with index 0 stand for the whole array: the source reads TANK[1].LEVEL and writes
  // TANK[count], and neither is listed literally.
  const std::vector<std::string> variables = {"PUMP1", "TANK[0]", "TANK", "TANK[0][0].LEVEL", "MOTOR.SPEED"};
  // The file name matches the second procedure, MAIN, so the check does not depend on the first
  // one.
  const rxi::ValidationResult result = Validate(source, variables, "/apps/USER/Main.prg");
  EXPECT_EQ(ErrorsOf(result), std::vector<LineError>{});
  EXPECT_EQ(result.lines.size(), 42u);
}

TEST(RxiGrammar, NestingPastTheBoundMarksTheLineFatal) {
  // Below the bound nothing changes.
  EXPECT_EQ(ErrorsIn(InProcedure("DECLARE INTEGER a\na = " + std::string(100, '(') + "1" + std::string(100, ')') + "\n")),
            std::vector<LineError>{});
  std::string deep = "DECLARE INTEGER a\n";
  for (int i = 0; i < 300; ++i) deep += "IF a THEN\n";
  for (int i = 0; i < 300; ++i) deep += "ENDIF\n";
  const std::vector<LineError> errors = ErrorsIn(InProcedure(deep));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front().number, -1);
  EXPECT_GT(errors.front().line, 200u);
}

}  // namespace
