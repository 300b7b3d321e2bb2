/*
 * These tests cover the tag reference record: splitting a text of the form
 * node:name[subscripts].extension into parts, setting parts one by one and writing chosen parts
 * back. A record has to be made valid by tagref_clear or tagref_new before the other calls accept
 * it. The fixture clears one record per test, and the parse cases reuse it in turn, so parts left
 * over from an earlier case would show.
 */
#include "tag_reference.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The parts default to empty, so a failing case needs just its text and code. The pointers are not
// owned: name32 must outlive the case that points into it.
struct TagParseCase {
  std::string text;
  int32_t rc;
  const char* node = "";
  const char* name = "";
  const char* subscripts = "";
  const char* extension = "";
};

class TagReference : public ::testing::Test {
 protected:
  void SetUp() override { tagref_clear(&ref); }
  TAGREF ref{};
};

TEST_F(TagReference, ParsesEachPartAndReportsTheFirstFailingRule) {
  const std::string name32(32, 'N');
  const TagParseCase cases[] = {
      {"PLC1:MOTOR[2][10].ALARM", 0, "PLC1", "MOTOR", "[2][10]", "ALARM"},
      {"MOTOR_SPEED", 0, "", "MOTOR_SPEED"},
      {"$SYS@_1.X$", 0, "", "$SYS@_1", "", "X$"},
      {"A[65533]", 0, "", "A", "[65533]"},
      {name32, 0, "", name32.c_str()},
      // Lengths: whole text, node, name, extension, and node+name+extension together.
      {std::string(49, '1'), -7},
      {"NODE12345:X", -7},
      {std::string(33, 'N'), -7},
      {"A." + std::string(17, 'E'), -7},
      {"NODE1234:" + std::string(22, 'N') + ".E", -7},
      // Identifier rules.
      {"1MOTOR", -6},
      {"MO TOR", -6},
      {"PL-C:X", -6},
      // Syntax.
      {"MOTOR.", -5},
      {"A.B.C", -5},
      {"A[1]:B", -5},
      {":A", -5},
      {"A:B:C", -5},
      {"A.B[1]", -5},
      {"PLC1:", -5},
      {"[1]", -5},
      // Subscripts: malformed or overflowing lists are both reported as malformed.
      {"A[65534]", -8},
      {"A[300][300]", -8},
      {"A[x]", -8},
      {"A[1.5]", -8},
      {"A[1][2][3][4][5][6]", -9},
  };
  for (const TagParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(tagref_parse(&ref, c.text.c_str()), c.rc);
    if (c.rc != 0) continue;
    EXPECT_STREQ(ref.node, c.node);
    EXPECT_STREQ(ref.name, c.name);
    EXPECT_STREQ(ref.subscripts, c.subscripts);
    EXPECT_STREQ(ref.extension, c.extension);
  }
}

// A zeroed record does not count as valid. A null record gives -2 where a valid one is required,
// but -3 from tagref_clear, which is the call that makes a record valid.
TEST_F(TagReference, RefusesInvalidRecordsAndNullTexts) {
  TAGREF stale{};
  EXPECT_EQ(tagref_parse(&stale, "A"), -2);
  EXPECT_EQ(tagref_parse(nullptr, "A"), -2);
  EXPECT_EQ(tagref_set_node(&stale, "A"), -2);
  EXPECT_EQ(tagref_format(&stale, 3, nullptr, 0), -2);
  EXPECT_EQ(tagref_parse(&ref, nullptr), -3);
  EXPECT_EQ(tagref_set_ext(&ref, nullptr), -3);
  EXPECT_EQ(tagref_clear(nullptr), -3);
}

// The -12 is a notice rather than a refusal, since the name is set all the same. A real error such
// as a bad identifier takes precedence over it.
TEST_F(TagReference, ParseWithoutExtensionDropsItAndSaysSo) {
  EXPECT_EQ(tagref_parse_noext(&ref, "MOTOR.ALARM"), -12);
  EXPECT_STREQ(ref.name, "MOTOR");
  EXPECT_STREQ(ref.extension, "");
  EXPECT_EQ(tagref_parse_noext(&ref, "PLC1:MOTOR[1]"), 0);
  EXPECT_EQ(tagref_parse_noext(&ref, "1X.Y"), -6);
}

TEST_F(TagReference, ParsesATextHeldInTheRecordItself) {
  // The record is cleared before its parts are set again, so the text must be read first.
  ASSERT_EQ(tagref_set_name(&ref, "AREA.MOTOR"), 0);
  // The text passed in is the record's own name field, and its dot now splits it into name and
  // extension.
  EXPECT_EQ(tagref_parse(&ref, ref.name), 0);
  EXPECT_STREQ(ref.name, "AREA");
  EXPECT_STREQ(ref.extension, "MOTOR");
}

TEST_F(TagReference, SettersCheckLengthThenCharacters) {
  EXPECT_EQ(tagref_set_name(&ref, "AREA.MOTOR"), 0);  // a dot only reaches a name this way
  EXPECT_STREQ(ref.name, "AREA.MOTOR");
  EXPECT_EQ(tagref_set_node(&ref, "A.B"), -6);
  EXPECT_EQ(tagref_set_ext(&ref, "A.B"), -6);
  EXPECT_EQ(tagref_set_node(&ref, "123456789"), -7);
  EXPECT_EQ(tagref_set_node(&ref, ""), 0);
  EXPECT_EQ(tagref_set_subscripts(&ref, "[1"), -8);
  EXPECT_EQ(tagref_set_subscripts(&ref, "[1][2][3][4][5][6]"), -9);
  EXPECT_EQ(tagref_set_subscripts(&ref, "[1][2]"), 0);
  EXPECT_STREQ(ref.subscripts, "[1][2]");
}

// The mask bits are 1 for node, 2 for name, 4 for subscripts and 8 for extension. The answer
// counts separators too: 5 + 5 + 7 + 6 = 23 for the full reference.
TEST_F(TagReference, FormatsTheSelectedPartsAndAnswersTheirFullLength) {
  ASSERT_EQ(tagref_parse(&ref, "PLC1:MOTOR[2][10].ALARM"), 0);
  struct {
    uint32_t mask;
    int32_t length;
    const char* text;
    int32_t needed;
  } cases[] = {
      {3, 40, "PLC1:MOTOR", 10},
      {1, 40, "PLC1", 5},  // the node alone has no colon but counts one
      {0xF, 40, "PLC1:MOTOR[2][10].ALARM", 23},
      {TAGREF_PARTS_NO_SUBSCRIPTS, 40, "PLC1:MOTOR.ALARM", 16},
      {8, 40, ".ALARM", 6},
      {3, 4, "PLC1", 10},  // cut to the buffer, the count stays whole
  };
  for (const auto& c : cases) {
    // The length excludes the terminator, so the buffer has one byte more than 40. In the cut case
    // the terminator lands at index 4, right after "PLC1".
    char buffer[41] = "untouched";
    EXPECT_EQ(tagref_format(&ref, c.mask, buffer, c.length), c.needed) << c.mask;
    EXPECT_STREQ(buffer, c.text) << c.mask;
  }
  // With length 0 nothing is written, not even a terminator, so a caller can ask for the needed
  // length first.
  char buffer[8] = "keep";
  EXPECT_EQ(tagref_format(&ref, 3, buffer, 0), 10);
  EXPECT_STREQ(buffer, "keep");
  EXPECT_EQ(tagref_format(&ref, 3, nullptr, 40), 10);
}

TEST(TagLiterals, ClassifyByTheirFirstCharacter) {
  struct {
    const char* text;
    int32_t kind;
  } cases[] = {{"-5", 2}, {"7", 2}, {".5", 2}, {"'text'", 3}, {"_A", 1}, {"@X", 1},
               {"Motor", 1}, {"#1", -1}, {"", -1}, {nullptr, -1}};
  for (const auto& c : cases) EXPECT_EQ(value_kind(c.text), c.kind) << (c.text ? c.text : "null");
  EXPECT_EQ(tagref_can_start("$x"), 0);
  EXPECT_EQ(tagref_can_start("9"), -1);
  EXPECT_EQ(tagref_can_start(nullptr), -1);
}

// A new record is valid at once and parses without tagref_clear. tagref_free ignores a record that
// is not valid, which is why passing a zeroed one on the stack does no harm.
TEST(TagReferenceRecord, LivesFromNewToFree) {
  TAGREF* ref = tagref_new();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->magic, TAGREF_MAGIC);
  EXPECT_EQ(tagref_parse(ref, "X"), 0);
  tagref_free(ref);
  TAGREF stack{};
  tagref_free(&stack);  // not valid: left alone
  tagref_free(nullptr);
}

}  // namespace
