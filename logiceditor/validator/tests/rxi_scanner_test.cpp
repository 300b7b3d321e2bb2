/*
 * Feeds short logic texts through a ValidatorRun and compares the scanner's tokens, as pairs of
 * number and text, with written-out lists. Scan fills the keyword table, reads the lines and then
 * calls NextToken until it gives -1; Codes drops the texts where the numbers say enough. The
 * expected lists close with 311 even when the source has no line end, because the scanner ends the
 * last statement itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sample_keywords.h"
#include "validator_run.h"

namespace {

using Tokens = std::vector<std::pair<int32_t, std::string>>;

// Every token NextToken gives up to the end of the text.
Tokens Scan(const std::string& source, rxi::ValidationResult* result = nullptr) {
  // Used when the caller has no interest in the line entries. The run keeps a reference to its
  // result, so this must be declared before run and outlive it.
  rxi::ValidationResult own;
  rxi::ValidationResult& lines = result != nullptr ? *result : own;
  const std::vector<std::string> variables;
  rxi::ValidatorRun run(lines, &variables);
  const KeyLists& keys = SampleKeyLists();
  EXPECT_EQ(run.symbols().BuildKeywordTable(&keys.keywords, &keys.tokens), 0);
  EXPECT_TRUE(run.ReadLines(source));
  // The bound of 1000 below ends the loop if the scanner never reports the end of the text, so a
  // test fails on its lists instead of hanging.
  Tokens tokens;
  rxi::Token token;
  while (run.scanner().NextToken(token) != -1 && tokens.size() < 1000) tokens.emplace_back(token.code, token.text);
  return tokens;
}

std::vector<int32_t> Codes(const Tokens& tokens) {
  std::vector<int32_t> codes;
  for (const auto& token : tokens) codes.push_back(token.first);
  return codes;
}

struct CodeCase {
  std::string source;
  std::vector<int32_t> codes;
};

TEST(RxiScanner, OperatorsCombineWithTheCharacterAfterThem) {
  // Two spellings can share a number: =< and <= are both 259, <> and != both 261, while < and >
  // alone stay 258 and 256. Braces give the 277 and 278 of BEGIN and END.
  const CodeCase cases[] = {
      {"a<>b", {0, 261, 0, 311}},
      {"a!=b", {0, 261, 0, 311}},
      {"a=<b", {0, 259, 0, 311}},
      {"a<=b", {0, 259, 0, 311}},
      {"a=>b", {0, 257, 0, 311}},
      {"a>=b", {0, 257, 0, 311}},
      {"a==b", {0, 323, 0, 311}},
      {"a=b", {0, 260, 0, 311}},
      {"a<b>c", {0, 258, 0, 256, 0, 311}},
      {"!a", {361, 0, 311}},
      {"~+-/*{}|&,)([]?^", {267, 269, 270, 272, 273, 277, 278, 282, 283, 315, 316, 317, 325, 326, 297, 298, 311}},
      {"a;b", {0, 311, 0, 311}},
      {"proc Proc PROC", {279, 279, 279, 311}},
  };
  for (const CodeCase& c : cases) EXPECT_EQ(Codes(Scan(c.source)), c.codes) << c.source;
}

TEST(RxiScanner, NumbersKeepTheirPrefixesSuffixesAndExponents) {
  // The text comes back as written except for the exponent letter, which is lower-cased: 1E+3
  // gives 1e+3.
  const std::pair<std::string, std::string> cases[] = {
      {".5", ".5"}, {"5.", "5."}, {"0x1F", "0x1F"}, {"12L", "12L"}, {"1e-3", "1e-3"},
      {"1E+3", "1e+3"}, {"17O", "17O"}, {"0b102", "0b102"}, {"1.5x", "1.5x"},
  };
  for (const auto& [source, text] : cases) {
    EXPECT_EQ(Scan(source), (Tokens{{313, text}, {311, "\n"}})) << source;
  }
  // Before a digit a dot starts a number, but before a letter it starts a member, 367.
  EXPECT_EQ(Scan(".x"), (Tokens{{367, ".x"}, {311, "\n"}}));
  EXPECT_EQ(Scan("12ab"), (Tokens{{313, "12"}, {0, "ab"}, {311, "\n"}}));
}

TEST(RxiScanner, LineEndsCommentsAndContinuations) {
  // A comment after code ends the statement once; empty lines add no further end of statement.
  EXPECT_EQ(Codes(Scan("a = 1 # the rest\nb")), (std::vector<int32_t>{0, 260, 313, 311, 0, 311}));
  // A quote that starts a token opens a comment; inside an identifier it is an ordinary character.
  EXPECT_EQ(Codes(Scan("a 'quote comment\n")), (std::vector<int32_t>{0, 311}));
  EXPECT_EQ(Codes(Scan("a\n\n\n\nb\n")), (std::vector<int32_t>{0, 311, 0, 311}));
  EXPECT_EQ(Codes(Scan("# only a comment")), (std::vector<int32_t>{311}));
  // A backslash at a line end joins the lines; before anything else it is a token of its own.
  EXPECT_EQ(Codes(Scan("a \\\n= 1\n")), (std::vector<int32_t>{0, 260, 313, 311}));
  EXPECT_EQ(Scan("\\q x"), (Tokens{{0, "\\q"}, {0, "x"}, {311, "\n"}}));
}

TEST(RxiScanner, IdentifiersKeep127CharactersAndEndOnlyAtDelimiters) {
  // The 73 characters over the limit are dropped, not scanned as a second identifier, hence
  // exactly two tokens.
  const Tokens tokens = Scan(std::string(200, 'A') + "\n");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0], (std::pair<int32_t, std::string>{0, std::string(127, 'A')}));
  EXPECT_EQ(tokens[1].first, 311);
  // '$', ':', '.', quotes, NUL and bytes above 0x7F all belong to an identifier.
  EXPECT_EQ(Scan(std::string("n:a.b$\"x'\xE9", 10) + std::string(1, '\0') + "z+1"),
            (Tokens{{0, std::string("n:a.b$\"x'\xE9", 10) + std::string(1, '\0') + "z"}, {269, "+"}, {313, "1"}, {311, "\n"}}));
}

TEST(RxiScanner, StringsTakeEscapes) {
  // Digits after a backslash are octal: 101 is 65, the letter A.
  EXPECT_EQ(Scan("\"\\101\\tB\""), (Tokens{{293, "A\tB"}, {311, "\n"}}));
  // \b becomes a backspace, while \q is no known escape and leaves just the q.
  EXPECT_EQ(Scan("\"a\\\"b\\nc\\bd\\qe\""), (Tokens{{293, "a\"b\nc\bdqe"}, {311, "\n"}}));
  EXPECT_EQ(Scan("\"\\0101x\""), (Tokens{{293, "Ax"}, {311, "\n"}}));  // four digits at most
  EXPECT_EQ(Scan("\"ab\\\ncd\""), (Tokens{{293, "abcd"}, {311, "\n"}}));  // an escaped line end
  EXPECT_EQ(Scan("\"" + std::string(200, 's') + "\"")[0].second, std::string(127, 's'));
}

TEST(RxiScanner, AStringCutByItsLineEndIsEmptyAndMarksTheLine) {
  rxi::ValidationResult result;
  EXPECT_EQ(Scan("x = \"open\ny = 2\n", &result), (Tokens{{0, "x"}, {260, "="}, {293, ""}, {311, "\n"},
                                                          {0, "y"}, {260, "="}, {313, "2"}, {311, "\n"}}));
  ASSERT_EQ(result.lines.size(), 2u);
  EXPECT_EQ(result.lines[0].error_number, 62020);
  // Columns count from 0 here: the nine characters of the first line take 0 to 8.
  EXPECT_EQ(result.lines[0].error_column, 9);  // the line end
  EXPECT_EQ(result.lines[0].message, "Missing end of statement");
  EXPECT_EQ(result.lines[1].error_number, 0);
}

// No keyword table is built, which does no harm because a and b are plain identifiers with number
// 0.
TEST(RxiScanner, APushedBackTokenComesBackFirst) {
  rxi::ValidationResult result;
  const std::vector<std::string> variables;
  rxi::ValidatorRun run(result, &variables);
  ASSERT_TRUE(run.ReadLines("a b"));
  rxi::Token token;
  run.scanner().NextToken(token);
  run.scanner().PushBackToken(token);
  EXPECT_EQ(run.scanner().NextToken(token), 0);
  EXPECT_EQ(token.text, "a");
  run.scanner().NextToken(token);
  EXPECT_EQ(token.text, "b");
}

}  // namespace
