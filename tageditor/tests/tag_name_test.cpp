// The tag text a client gives, taken apart and put together again, and the page sets that a
// tag's domain, type and member flag choose.
#include <gtest/gtest.h>

#include "sheet/TagEditorMsgBoxHandler.h"
#include "sheet/page_sets.h"
#include "sheet/tag_name.h"

namespace tageditor {
namespace {

// A closed bracket pair moves to the subscript and the text after it stays in the name, so A[1]B[2
// gives AB and [1], the unclosed "[2" being cut off. A "]" ahead of the first "[" is ordinary
// text, as in X]Y[1.
TEST(TagName, SubscriptsAreTakenOutInOrderAndAMissingBracketCutsTheName) {
  struct Case {
    const char *text, *name, *subscript;
  } cases[] = {
      {"PUMP[3][1]", "PUMP", "[3][1]"}, {"PUMP", "PUMP", ""},          {"TANK[2", "TANK", ""},
      {"TANK[1].LEVEL", "TANK.LEVEL", "[1]"}, {"A[1]B[2", "AB", "[1]"}, {"X]Y[1", "X]Y", ""},
  };
  for (const Case &c : cases) {
    TagNameParts parts = ParseTagName(c.text);
    EXPECT_EQ(c.name, parts.name) << c.text;
    EXPECT_EQ(c.subscript, parts.subscript) << c.text;
  }
}

TEST(TagName, TheSubscriptGoesBeforeTheMemberOrTheColonElseAtTheEnd) {
  EXPECT_EQ("A[1].B", InsertSubscript("A.B", "[1]"));
  EXPECT_EQ("N[1]:T", InsertSubscript("N:T", "[1]"));
  EXPECT_EQ("PUMP[0][0]", InsertSubscript("PUMP", "[0][0]"));
  // One [0] is made per size in the comma-separated dimensions, so empty dimensions give no
  // subscript.
  EXPECT_EQ("[0][0]", ZeroSubscript("3,4"));
  EXPECT_EQ("[0]", ZeroSubscript("4"));
  EXPECT_EQ("", ZeroSubscript(""));
}

TEST(PageSets, DomainTypeAndMemberChooseThePages) {
  struct Case {
    const char *domain, *type;
    // A member gets set 1 even where its domain and type would otherwise choose 63. The type
    // COUNTER and the domain PLANT give no set at all.
    bool member;
    std::optional<int32_t> set;
  } cases[] = {
      {"SHARED", "ANALOG", false, 63}, {"SHARED", "DIGITAL", false, 47}, {"SHARED", "FLOAT", false, 63},
      {"SHARED", "LONGANA", false, 63}, {"SHARED", "MESSAGE", false, 39}, {"SHARED", "MAILBOX", false, 1},
      {"USER", "ANALOG", false, 1},     {"SHARED", "ANALOG", true, 1},    {"SHARED", "COUNTER", false, std::nullopt},
      {"PLANT", "ANALOG", false, std::nullopt},
  };
  for (const Case &c : cases) EXPECT_EQ(c.set, PageSetFor(c.domain, c.type, c.member)) << c.domain << " " << c.type;
}

TEST(LibraryMessages, TheHandlerKeepsTheTextAndCancelsOnlyQuestions) {
  // The kept message outlives a handler call, so it is cleared first. The handler answers 1 for a
  // third argument of 1 and 0 for 0, and a new text replaces the old one.
  ClearLastLibraryMessage();
  EXPECT_EQ(1, TagEditorMsgBoxHandler("CfgStore", "Delete the rows?", 1));
  EXPECT_EQ("Delete the rows?", LastLibraryMessage());
  EXPECT_EQ(0, TagEditorMsgBoxHandler("CfgStore", "Table locked", 0));
  EXPECT_EQ("Table locked", LastLibraryMessage());
}

}  // namespace
}  // namespace tageditor
