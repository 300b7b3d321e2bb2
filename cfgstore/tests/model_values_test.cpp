/*
 * Checks the work on values: trimming, cutting to width, upper-casing, filling tag information and
 * building cross-reference names. A column has no value buffer of its own in these tests, so they
 * lend it a local array and take it back before the array goes out of scope. Select and domain
 * fields can be set without that step. Tag information is fetched through a lookup function
 * registered for the whole process.
 */
#include <cstring>
#include <vector>

#include "model_fixture.h"
#include "model/model_text.h"
#include "model/model_values.h"

namespace {

TEST_F(ModelTest, TagNamesAreTrimmedInTagColumnsAndInTagValueColumnsHoldingIdentifiers) {
  QVCFG_CDB* cdb = table("t");
  struct Case {
    uint32_t type;
    const char* value;
    int trimmed;
  };
  // In a ct_tagnum column the text decides: LEVEL is an identifier and is trimmed, 12 is a number
  // and keeps its blanks. The quoted text in the ct_tagchar column is left alone too.
  for (const Case& c : {Case{ct_tag, "PUMP1   ", 1}, Case{ct_ptag, "X  ", 1},
                        Case{ct_tagnum, "LEVEL  ", 1}, Case{ct_tagnum, "12  ", 0},
                        Case{ct_tagchar, "'txt'  ", 0}, Case{ct_char, "TEXT  ", 0}}) {
    QVCFG_FLD* fld = field(cdb, "F", 8, 0, c.type);
    char buffer[9];
    std::strcpy(buffer, c.value);
    fld->value = buffer;
    EXPECT_EQ(fld_trim_tag(fld), c.trimmed) << c.value;
    if (c.trimmed == 0) {
      EXPECT_STREQ(buffer, c.value);
    } else {
      EXPECT_EQ(std::strchr(buffer, ' '), nullptr);
    }
    // The buffer lives for one pass of the loop, so the field must not keep pointing at it.
    fld->value = nullptr;
  }
}

TEST_F(ModelTest, ValuesByNameAreCutToTheWidthUpperCasedAndTrimmed) {
  QVCFG_CDB* cdb = table("t");
  QVCFG_FLD* upper = field(cdb, "TAG", 6, FLD_UPPER);
  std::vector<char> buffer(7);
  upper->value = buffer.data();
  select(cdb, "GRP", 4);
  ASSERT_EQ(cdb_set_domain(cdb, "DOM", 3, &fault_), 0);
  EXPECT_EQ(cdb_set_value_by_name(cdb, "TAG", "pump12345"), 0);
  // pump12345 is cut to 6 characters, pump12, and then upper-cased.
  EXPECT_STREQ(upper->value, "PUMP12");
  EXPECT_EQ(cdb_set_value_by_name(cdb, "GRP", "g1  "), 0);
  EXPECT_EQ(cdb_set_value_by_name(cdb, "tag", "x"), -1);  // names compare exactly
  char out[16];
  EXPECT_EQ(cdb_get_value_by_name(cdb, "GRP", out, sizeof out), 0);
  EXPECT_STREQ(out, "g1");
  EXPECT_EQ(cdb_set_value_by_name(cdb, "DOM", "SHARED"), 0);
  EXPECT_EQ(cdb_get_value_by_name(cdb, "DOM", out, sizeof out), 0);
  EXPECT_STREQ(out, "SHA");
  upper->value = nullptr;
  EXPECT_EQ(cdb_set_value_by_name(cdb, "TAG", "x"), -1);  // closed table: no buffer
}

TEST_F(ModelTest, NthDataColumnCountsModuloTheColumnsWithoutTheRowId) {
  QVCFG_CDB* cdb = table("t");
  QVCFG_FLD* a = field(cdb, "A", 4);
  QVCFG_FLD* b = field(cdb, "B", 4);
  ASSERT_EQ(end(cdb), 0);  // adds ROWID
  EXPECT_EQ(cdb_nth_data_column(cdb, 0), a);
  // There are two data columns, so 3 falls on index 1, which is B. Had ROWID been counted, 3
  // modulo 3 would give A.
  EXPECT_EQ(cdb_nth_data_column(cdb, 3), b);
  // Negative numbers wrap to the end instead of giving a negative index.
  EXPECT_EQ(cdb_nth_data_column(cdb, -1), b);
}

TEST_F(ModelTest, TagInformationIsFilledThroughTheTagDatabaseLookup) {
  QVCFG_CDB* cdb = table("t");
  QVCFG_FLD* tag = field(cdb, "TAGNAME", 8, 0, ct_tag);
  QVCFG_FLD* type = cdb_add_tag_info(cdb, FLD_KIND_TAGTYPE, "TAGNAME", &fault_);
  ASSERT_EQ(end(cdb), 0);
  char tag_value[9] = "PUMP1   ";
  char type_value[2] = "x";
  tag->value = tag_value;
  type->value = type_value;
  EXPECT_EQ(fld_fill_tag_info(type), -1);  // no tag database yet
  // A failed lookup blanks the old value, so stale information is not shown.
  EXPECT_STREQ(type_value, "");
  taginfo_set_lookup([](const char* name, uint32_t kind, char* out, size_t size) {
    // The lookup gets the tag without its padding and a size of 2: the column width 1 plus the
    // terminator.
    if (std::strcmp(name, "PUMP1") != 0 || kind != FLD_KIND_TAGTYPE || size != 2) return -1;
    std::strcpy(out, "A");
    return 0;
  });
  EXPECT_EQ(fld_fill_tag_info(type), 0);
  EXPECT_STREQ(type_value, "A");
  // Removes the lookup, which would otherwise stay in force for later tests.
  taginfo_set_lookup(nullptr);
  tag->value = type->value = nullptr;
}

TEST_F(ModelTest, CrossReferencesNameTheTaskWithoutItsLastExtensionInUpperCase) {
  // Without a task the name is empty.
  EXPECT_EQ(acdef_xref_task(def_), "");
  acdef_set_task(def_, "alarm.v2.tsk", "Alarms", "Alarms", nullptr, nullptr, nullptr, &fault_);
  EXPECT_EQ(acdef_xref_task(def_), "ALARM.V2");
  acdef_set_task(def_, "logging", "Logging", "Logging", nullptr, nullptr, nullptr, &fault_);
  EXPECT_EQ(acdef_xref_task(def_), "LOGGING");
  EXPECT_EQ(cdb_xref_name(table("AlmDef")), "ALMDEF");
}

TEST(ModelText, BlankTextsAndPaddedCopies) {
  EXPECT_TRUE(text_is_blank(nullptr));
  EXPECT_TRUE(text_is_blank(" \t\r\n"));
  EXPECT_FALSE(text_is_blank("  x "));
  char field[6] = "#####";
  text_copy_padded(field, "AB", 4);
  // Four characters are written, the text or its padding, and the # at index 4 stays.
  EXPECT_STREQ(field, "AB  #");  // no terminator is written
  text_copy_padded(field, "LONGER", 4);
  EXPECT_STREQ(field, "LONG#");
}

}  // namespace
