// The key file's lines and the fixed words of the language as the colouring language and the
// validator take them.
#include <gtest/gtest.h>

#include "cRXIHelper.h"
#include "com/hresult.h"
#include "rxitoken_key.h"
#include "temp_dir.h"

namespace exprit {
namespace {

// One key file text with the keywords and tokens expected from it, index by index; name labels a
// failure.
struct KeyCase {
  const char *name;
  std::string text;
  std::vector<std::string> keywords, tokens;
};

TEST(KeyFile, LinesGiveKeywordsAndTokens) {
  std::string high;
  // The counter is an int because an 8-bit one could not pass 0xFF and end the loop.
  for (int byte = 0x80; byte <= 0xFF; ++byte) high += static_cast<char>(byte);
  const KeyCase cases[] = {
      {"two fields, LF", "NOT 262\nOR 263\n", {"NOT", "OR"}, {"262\n", "263\n"}},
      {"CR LF as LF", "NOT 262\r\nOR 263\r\n", {"NOT", "OR"}, {"262\n", "263\n"}},
      {"one field keeps its line end", "ENDIF\nIF 274", {"ENDIF\n", "IF"}, {"", "274"}},
      {"runs of blanks, a third field", "  WHILE   280  ignored\n", {"WHILE"}, {"280"}},
      {"a lone CR stays", "A\rB 1\n", {"A\rB"}, {"1\n"}},
      {"bytes 0x80 to 0xFF", high + " 300\n", {high}, {"300\n"}},
  };
  for (const KeyCase &c : cases) {
    KeyFileWords words = ParseKeyFileText(c.text);
    EXPECT_EQ(c.keywords, words.keywords) << c.name;
    EXPECT_EQ(c.tokens, words.tokens) << c.name;
  }
}

TEST(KeyFile, ALineLongerThanTheReadersIsReadAsTwo) {
  // 301 characters: 250 K, a blank, "12", 47 x and the line end. The first piece takes 254 of
  // them, up to the first x, which therefore ends up in the token; the other 46 x and the line end
  // form a second line with a keyword and no token.
  std::string line = std::string(250, 'K') + " 12" + std::string(47, 'x') + "\n";
  KeyFileWords words = ParseKeyFileText(line);
  ASSERT_EQ(2u, words.keywords.size());
  EXPECT_EQ(std::string(250, 'K'), words.keywords[0]);
  EXPECT_EQ("12x", words.tokens[0]);  // the first 254 characters
  EXPECT_EQ(std::string(46, 'x') + "\n", words.keywords[1]);
  EXPECT_EQ("", words.tokens[1]);
}

// The steps build on the same words: a missing file answers false and an empty one true, yet both
// keep "NOT"; a file with a line replaces the list instead of adding to it.
TEST(KeyFile, AFileThatCannotBeReadKeepsTheWordsItHad) {
  TempDir dir;
  KeyFileWords words = ParseKeyFileText("NOT 262\n");
  EXPECT_FALSE(ReadKeyFile(dir / "missing.key", words));
  EXPECT_EQ(std::vector<std::string>{"NOT"}, words.keywords);
  dir.write("empty.key", "");
  EXPECT_TRUE(ReadKeyFile(dir / "empty.key", words));
  EXPECT_EQ(std::vector<std::string>{"NOT"}, words.keywords);
  dir.write("one.key", "IF 274\n");
  EXPECT_TRUE(ReadKeyFile(dir / "one.key", words));
  EXPECT_EQ(std::vector<std::string>{"IF"}, words.keywords);
}

TEST(FixedWords, EachListHasItsRangeOfTheTable) {
  cRXIHelper helper;
  std::string text;
  helper.GetOperators(text);
  EXPECT_EQ("(\n)\n[\n]\n+\n-\n*\n/\n^\n&\n|\n~\n?\n;\n!\n!=\n<>\n=>\n=<\n==\n=\n>=\n>\n<\n<=", text);
  // "#" is the entry right behind the operators, so this catches a range that runs one too far.
  EXPECT_EQ(std::string::npos, text.find('#'));
  helper.GetSingleLineCommentSymbols(text);
  EXPECT_EQ("#\n'", text);
  helper.GetBeginScopeWords(text);
  EXPECT_EQ("BEGIN\n{", text);
  helper.GetEndScopeWords(text);
  EXPECT_EQ("END\n}", text);
  char terminator = 0;
  helper.GetTerminatorSymbol(terminator);
  EXPECT_EQ(';', terminator);

  // Reserved words join the lists once the data was gathered; before, every list is empty.
  helper.GetReservedWords(text);
  EXPECT_EQ("", text);
  helper.GetTagNames(text, 0);
  EXPECT_EQ("", text);
  std::vector<std::string> keywords, tokens;
  EXPECT_EQ(com::E_FAIL, helper.GetKeyWordVectors(keywords, tokens));
  // No directories were set, so the key file path is empty and this call fills the reserved words
  // without reading a file.
  helper.enumerateReservedWords();
  helper.GetReservedWords(text);
  EXPECT_EQ(0u, text.find("add_tag\nArgcount\nArgvect\n"));
  EXPECT_NE(std::string::npos, text.find("\ncheck_security\nchkargs\nchkz\n"));
  EXPECT_EQ(text.size() - 9, text.find("\nunsigned"));
  // "(" is the first operator, the entry right behind "unsigned", so its absence shows that the
  // range stops in time.
  EXPECT_EQ(std::string::npos, text.find('('));
}

}  // namespace
}  // namespace exprit
