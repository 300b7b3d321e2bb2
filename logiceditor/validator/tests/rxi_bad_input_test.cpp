// Texts no editor user writes on purpose: every run still answers one entry per line. Run under
// AddressSanitizer and UBSan too (the sanitizer build of the fuzz targets runs this program).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "validator_fixture.h"

namespace {

// Mirrors the validator's line rule: "a\nb" has one line end and two lines, "a\n" has one line,
// and an empty text still counts as one.
size_t LineCount(const std::string& source) {
  const auto ends = static_cast<size_t>(std::count(source.begin(), source.end(), '\n'));
  return source.empty() || source.back() != '\n' ? ends + 1 : ends;
}

TEST(RxiBadInput, EveryByteValueAnywhere) {
  // Most of these open something and leave it unfinished, such as a string cut off after a
  // backslash or a prefix without digits, so random bytes follow in the middle of a construct.
  const std::string fragments[] = {"PROC P\nBEGIN\n", "DECLARE INTEGER a[2]\n", "a[1] = (a + \"s\\", "IF a THEN\n",
                                   "CBEGIN\n", "\\\n", "TANK[1].LEVEL", "?(", "END\n", "CONST c = 0x"};
  const std::vector<std::string> variables = {"TANK[0]", "TANK[0][0].LEVEL", std::string(40, 'T') + "[0]"};
  // The fixed seed makes each run's text repeatable, so the run number printed on failure is
  // enough to find it again.
  std::mt19937 random(102);
  for (int run = 0; run < 200; ++run) {
    std::string source;
    while (source.size() < 2000) {
      if (random() % 4 == 0) {
        source += fragments[random() % std::size(fragments)];
      } else {
        source.push_back(static_cast<char>(random() % 256));
      }
    }
    const rxi::ValidationResult result = Validate(source, variables, "/p/P.prg");
    // Has to be an ASSERT, since back() below needs at least one entry.
    ASSERT_EQ(result.lines.size(), LineCount(source)) << run;
    EXPECT_EQ(result.lines.back().kind, rxi::kLastLine);
  }
}

TEST(RxiBadInput, HugeAndEmptyLines) {
  EXPECT_EQ(Validate("x = " + std::string(1 << 20, 'a') + "\n").lines.size(), 1u);
  // A lone carriage return is white space and ends no line.
  EXPECT_EQ(Validate(std::string(100000, '\r')).lines.size(), 1u);
  EXPECT_EQ(ErrorsIn(std::string(100000, '\r')), std::vector<LineError>{});
  EXPECT_EQ(Validate(std::string(100000, '\n')).lines.size(), 100000u);
  EXPECT_EQ(Validate(std::string(1000, '\0')).lines.size(), 1u);
}

TEST(RxiBadInput, DeepNestingEndsInAFatalMarkNotInACrash) {
  // 100,000 "(" in one expression, carried over lines by continuations.
  std::string parentheses = "PROC P\nBEGIN\nDECLARE INTEGER a\na = ";
  // 400 pieces of 250 make the 100,000 parentheses; the backslash follows a parenthesis, so it is
  // read as a continuation.
  for (int i = 0; i < 100000 / 250; ++i) parentheses += std::string(250, '(') + "\\\n";
  parentheses += "1\nEND\n";
  const rxi::ValidationResult deep = Validate(parentheses);
  ASSERT_EQ(deep.lines.size(), LineCount(parentheses));
  EXPECT_EQ(ErrorsOf(deep).front().number, rxi::kFatalError);

  std::string ifs = "PROC P\nBEGIN\nDECLARE INTEGER a\n";
  // Each IF has its ENDIF, so depth is the only thing wrong with this text.
  for (int i = 0; i < 10000; ++i) ifs += "IF a THEN\n";
  for (int i = 0; i < 10000; ++i) ifs += "ENDIF\n";
  ifs += "END\n";
  const rxi::ValidationResult nested = Validate(ifs);
  ASSERT_EQ(nested.lines.size(), LineCount(ifs));
  EXPECT_EQ(ErrorsOf(nested).front().number, rxi::kFatalError);

  std::string prefixes = "PROC P\nBEGIN\nDECLARE INTEGER a\na = ";
  for (int i = 0; i < 1000; ++i) prefixes += std::string(250, '-') + "\\\n";
  prefixes += "1\nEND\n";
  EXPECT_EQ(ErrorsOf(Validate(prefixes)).front().number, rxi::kFatalError);

  std::string blocks = "PROC P\nBEGIN\n";
  // The blocks are never closed; only the number of entries is checked here.
  for (int i = 0; i < 10000; ++i) blocks += "{\n";
  EXPECT_EQ(Validate(blocks).lines.size(), LineCount(blocks));
}

}  // namespace
