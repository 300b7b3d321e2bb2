/*
 * Pins down what a whole run hands back: an entry, a kind and a column for each line, the
 * file-name check, the effect of the keyword lists, the request object's return codes and the
 * error texts. Most tests go through the fixture's helpers; those about keyword lists and requests
 * call the validator directly, because they need null or unequal lists and the returned status.
 * Expected errors count lines from 1, while result.lines is indexed from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "validator_fixture.h"

namespace {

TEST(RxiDriver, AProcedureNamedLikeTheFileSatisfiesTheFileNameCheck) {
  const std::string pump1 = "PROC PUMP1\nBEGIN\nEND\n";
  const std::string pump2 = "PROC PUMP2\nBEGIN\nEND\n";
  EXPECT_EQ(ErrorsIn(pump1, {}, "PUMP1.prg"), std::vector<LineError>{});
  EXPECT_EQ(ErrorsIn(pump1, {}, "/x/y/PUMP1.prg"), std::vector<LineError>{});
  // Backslashes separate a path as well, and letter case does not matter in the name or the
  // extension.
  EXPECT_EQ(ErrorsIn(pump1, {}, "C:\\APP\\USER\\pump1.PRG"), std::vector<LineError>{});
  // The mismatch is marked on the last line, here 3, since a later procedure could still have
  // matched.
  EXPECT_EQ(ErrorsIn(pump2, {}, "PUMP1.prg"), (std::vector<LineError>{{3, 62035}}));
  EXPECT_EQ(ErrorsIn(pump2, {}, "/x/y/PUMP1.prg"), (std::vector<LineError>{{3, 62035}}));
  // The name is cut at its last '.', and the path at its last separator only.
  EXPECT_EQ(ErrorsIn("PROC A.B\nBEGIN\nEND\n", {}, "/d.x/A.B.prg"), std::vector<LineError>{});
  const rxi::ValidationResult result = Validate(pump2, {}, "PUMP1.prg");
  EXPECT_EQ(result.lines[2].message, "No proc name matching file name");
}

TEST(RxiDriver, EveryLineHasOneEntryWithItsKind) {
  // Even an empty text has one line, and where the first line is also the last, the kind is
  // kLastLine.
  const rxi::ValidationResult empty = Validate("");
  ASSERT_EQ(empty.lines.size(), 1u);
  EXPECT_EQ(empty.lines[0].kind, rxi::kLastLine);
  EXPECT_EQ(ErrorsOf(empty), std::vector<LineError>{});
  EXPECT_EQ(ErrorsIn("", {}, "/x/PUMP1.prg"), (std::vector<LineError>{{1, 62035}}));

  // Three lines from two line ends: the text after the last one counts although nothing ends it.
  const rxi::ValidationResult three = Validate("# a\r\n\r\n# c");
  ASSERT_EQ(three.lines.size(), 3u);
  EXPECT_EQ(three.lines[0].kind, rxi::kFirstLine);
  EXPECT_EQ(three.lines[1].kind, rxi::kOrdinaryLine);
  EXPECT_EQ(three.lines[2].kind, rxi::kLastLine);
  EXPECT_EQ(Validate("# a\n").lines.size(), 1u);    // a last line end adds no line
  EXPECT_EQ(Validate("# a\n\n").lines.size(), 2u);
}

TEST(RxiDriver, ALineKeepsItsLaterErrorAndItsColumn) {
  // The column is where the character read last stands: here the line end after "b".
  const rxi::ValidationResult result = Validate(InProcedure("DECLARE INTEGER a\n\ta = 1 b\n"));
  ASSERT_EQ(ErrorsOf(result), (std::vector<LineError>{{4, 62020}}));
  // Counted from 0: the tab is 0, "a" 1, "=" 3, "1" 5 and "b" 7, so the line end read as
  // look-ahead after "b" is 8.
  EXPECT_EQ(result.lines[3].error_column, 8);  // the tab counts one
  EXPECT_EQ(result.lines[3].message, "Missing end of statement");
  // 62013 of the constant, then 62014 of the procedure without a name: the later one stays.
  const rxi::ValidationResult two = Validate("CONST c = 0x1G; PROC\n");
  EXPECT_EQ(ErrorsOf(two), (std::vector<LineError>{{1, 62014}}));
  EXPECT_EQ(two.lines[0].message, "Expected procedure name");
  // The unknown type gives one error for its whole statement, with nothing added for "a, b", and
  // checking resumes on the next line.
  EXPECT_EQ(ErrorsIn("DECLARE FOO a, b\nx\n"), (std::vector<LineError>{{1, 62004}, {2, 62003}}));
}

TEST(RxiDriver, KeywordListsDecideWhatTheWordsAre) {
  const std::vector<std::string> keywords = {"PROC", "BEGIN", "END"};
  // The first entry keeps its line end on purpose: the number is read up to the first character
  // that is no digit.
  const std::vector<std::string> tokens = {"279\r\n", "277", "278"};
  const std::vector<std::string> shorter = {"279", "277"};
  rxi::ValidationResult result;
  EXPECT_EQ(rxi::ValidateLogicSource(result, "PROC P\nBEGIN\nEND\n", nullptr, &keywords, &tokens, ""), rxi::S_OK);
  EXPECT_EQ(ErrorsOf(result), std::vector<LineError>{});
  EXPECT_EQ(rxi::ValidateLogicSource(result, "PROC P\n", nullptr, &keywords, &shorter, ""), rxi::E_FAIL);
  // The result still held the lines of the run before; a failed run leaves it empty.
  EXPECT_TRUE(result.lines.empty());
  // Without keywords the run goes on, and PROC is a name like any other.
  const std::vector<std::string> none;
  // Empty lists and null lists behave alike: the run succeeds with no keywords at all.
  EXPECT_EQ(rxi::ValidateLogicSource(result, "PROC P\n", nullptr, &none, &none, ""), rxi::S_OK);
  EXPECT_EQ(ErrorsOf(result), (std::vector<LineError>{{1, 62003}}));
  EXPECT_EQ(rxi::ValidateLogicSource(result, "PROC P\n", nullptr, nullptr, nullptr, ""), rxi::S_OK);
  EXPECT_EQ(ErrorsOf(result), (std::vector<LineError>{{1, 62003}}));
}

TEST(RxiDriver, TheRequestChecksWhatItWasGiven) {
  const KeyLists& keys = SampleKeyLists();
  // One token fewer than keywords, the mismatch that SetKeyWordVectors must refuse.
  const std::vector<std::string> shorter(keys.tokens.begin(), keys.tokens.end() - 1);
  const std::vector<std::string> tags = {"T1"};
  const std::string source = "PROC Main\nBEGIN\nT1 = 1\nEND\n";
  rxi::ValidationResult result;

  // One request is used throughout, which also shows that a refused call does not spoil it: the
  // same object validates once it has proper keyword lists and a source.
  rxi::CRxiValidationRequest request;
  EXPECT_EQ(request.Validate(result), rxi::E_FAIL);  // nothing given
  EXPECT_EQ(request.SetKeyWordVectors(&keys.keywords, &shorter), rxi::E_FAIL);
  EXPECT_EQ(request.SetKeyWordVectors(&keys.keywords, &keys.tokens), rxi::S_OK);
  EXPECT_EQ(request.Validate(result), rxi::E_FAIL);  // no source yet
  // The path fits the procedure Main because the comparison ignores case.
  EXPECT_EQ(request.SetFilePath("/app/USER/main.prg"), rxi::S_OK);
  // T1 is declared nowhere in the source, so the clean result depends on this list.
  EXPECT_EQ(request.SetTagList(&tags), rxi::S_OK);
  EXPECT_EQ(request.SetSource(source), rxi::S_OK);
  EXPECT_EQ(request.Validate(result), rxi::S_OK);
  EXPECT_EQ(ErrorsOf(result), std::vector<LineError>{});
  EXPECT_FALSE(result.messages_lost);
}

TEST(RxiDriver, TheErrorTableIsWholeAndExact) {
  // The table runs from 62000 to 62042; the numbers just outside it, and -1, have no text.
  EXPECT_STREQ(rxi::RxiErrorText(62000), "Fatal Internal Error");
  EXPECT_STREQ(rxi::RxiErrorText(62029), "Change operand not referenced in tag list");
  EXPECT_STREQ(rxi::RxiErrorText(62041), "Missing CEND");
  // The two trailing spaces belong to the text.
  EXPECT_STREQ(rxi::RxiErrorText(62042), "The system is running low on virtual memory.  ");
  EXPECT_EQ(rxi::RxiErrorText(61999), nullptr);
  EXPECT_EQ(rxi::RxiErrorText(62043), nullptr);
  EXPECT_EQ(rxi::RxiErrorText(-1), nullptr);
}

}  // namespace
