/*
 * Tests the text helpers for splitting, joining, escaping and item lists. Escaping writes a
 * special character as % and two hex digits, and a percent sign only where it would otherwise read
 * as an escape.
 */
#include "objects/string_processing.h"

#include <gtest/gtest.h>

namespace objects {
namespace {

TEST(StringProcessing, SplitKeepsEmptyItems) {
  const std::pair<const char *, std::vector<std::string>> cases[] = {
      {"a,,b,", {"a", "", "b", ""}}, {"", {}}, {"a", {"a"}}, {",", {"", ""}}};
  for (const auto &[text, items] : cases) EXPECT_EQ(split(text), items) << text;
  // The delimiter is matched as a whole, so two bars make one cut and no empty item.
  EXPECT_EQ(split("a||b", "||"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(join({"a", "", "b"}), "a,,b");
}

TEST(StringProcessing, EscapeReadsBackAndLeavesPlainTextAlone) {
  const char *texts[] = {"a,b=c", "%", "50%", "%4", "%41", "%zz", "\\/!=@,", "Deadband %", ""};
  for (const char *text : texts) EXPECT_EQ(unescape(escape(text, path_item_specials)), text) << text;
  EXPECT_EQ(escape("Deadband %", path_item_specials), "Deadband %");
  EXPECT_EQ(escape("a/b,c", path_item_specials), "a%2Fb%2Cc");
  // The percent sign becomes %25, because %2f left alone would read back as a slash.
  EXPECT_EQ(escape("%2f", item_specials), "%252f");
  EXPECT_EQ(unescape("%2f%2F%"), "//%");
}

TEST(StringProcessing, ItemTextsEscapeNamesAndValues) {
  std::vector<NameValue> items{{"A", "1,2"}, {"B=", ""}, {"A", "second"}};
  std::string text = items_text(items);
  EXPECT_EQ(text, "A=1%2C2,B%3D=,A=second");
  EXPECT_EQ(parse_items(text), items);
  // The first of two equal names answers, and names are compared with their case.
  EXPECT_EQ(lookup(parse_items(text), "A"), "1,2");
  EXPECT_EQ(lookup(parse_items(text), "a"), "");
  // Blanks around names and values are not theirs, as the items of error texts are read.
  EXPECT_EQ(lookup(parse_items("Return Value = -5, FldName=X"), "Return Value"), "-5");
  // A value's own blanks at its ends are kept through the text.
  std::vector<NameValue> blanks{{"D", "North  "}, {"E", " "}, {" F", "  a b"}};
  // Only the outermost blank needs escaping, as it shields those inside it from trimming.
  EXPECT_EQ(items_text(blanks), "D=North %20,E=%20,%20F=%20 a b");
  EXPECT_EQ(parse_items(items_text(blanks)), blanks);
}

TEST(StringProcessing, ReplaceAllAndTrailingDelimiter) {
  EXPECT_EQ(replace_all("a\\nb\\n", "\\n", "\r\n"), "a\r\nb\r\n");
  // An empty search text matches nothing and returns the input.
  EXPECT_EQ(replace_all("abc", "", "x"), "abc");
  EXPECT_EQ(remove_trailing("1,2,"), "1,2");
  EXPECT_EQ(remove_trailing("1,2"), "1,2");
}

}  // namespace
}  // namespace objects
