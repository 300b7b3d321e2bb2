/*
 * Builds tables through the model functions, without a parser, and checks the structure they
 * leave. Fields, select fields and indexes are added first; the end step then matches select
 * fields with columns and adds the row id. Relations between tables are linked later, by a
 * separate call over the whole definition. Refused calls return null or -1 and leave a message key
 * in the fixture's fault_. Several tests turn on whether a name match heeds case, which differs
 * from one step to another.
 */
#include "model_fixture.h"

namespace {

TEST_F(ModelTest, IndexKeyLengthAddsTheWidthsOfEveryPartThatTheExpressionNames) {
  QVCFG_CDB* plain = table("plain");
  field(plain, "A", 8);
  field(plain, "B", 4);
  EXPECT_EQ(cdb_add_index(plain, "AB", "A+B", 0, &fault_)->key_length, 12);
  // A length given by the caller replaces the sum, so 30 stands although A and B add up to 12.
  EXPECT_EQ(cdb_add_index(plain, "LONG", "A+B", 30, &fault_)->key_length, 30);
  // Part names are matched with case: a finds nothing and adds 0, which leaves the 4 of B. The
  // index is still made.
  EXPECT_EQ(cdb_add_index(plain, "CASE", "a+B", 0, &fault_)->key_length, 4);

  QVCFG_CDB* keyed = table("keyed");
  select(keyed, "A", 8);
  field(keyed, "A", 8);
  field(keyed, "B", 4);
  // A counts as select field and as column: 8 + 8 + 4 = 20.
  EXPECT_EQ(cdb_add_index(keyed, "AB", "A+B", 0, &fault_)->key_length, 20);
  cdb_add_tag_info(keyed, FLD_KIND_TAGDESCR, "A", &fault_);  // not stored: no key room
  EXPECT_EQ(cdb_add_index(keyed, "AB2", "A+B", 0, &fault_)->key_length, 20);

  QVCFG_CDB* special = table("special");
  ASSERT_EQ(cdb_set_domain(special, "DOM", 10, &fault_), 0);
  ASSERT_EQ(cdb_set_seq(special, "SEQ", 5, &fault_), 0);
  select(special, "DOM", 99);  // the domain field wins over a select field of that name
  // DOM takes the 10 of the domain field, not 99, and SEQ adds 5.
  EXPECT_EQ(cdb_add_index(special, "DS", "DOM+SEQ", 0, &fault_)->key_length, 15);
}

TEST_F(ModelTest, EndOfTableMarksSelectFieldsThatAreColumns) {
  QVCFG_CDB* cdb = table("t");
  // Both pairs, TAG with Tag and group with GROUP, differ in case and still match at the end of
  // the table. TAG also takes 0x10 from its FLD_UPPER column; ONLY has no column and keeps the
  // bare 0x4.
  QVCFG_SELFLD* upper = select(cdb, "TAG", 16);
  QVCFG_SELFLD* plain = select(cdb, "group", 8);
  QVCFG_SELFLD* alone = select(cdb, "ONLY", 8);
  field(cdb, "Tag", 16, FLD_UPPER);
  field(cdb, "GROUP", 8);
  ASSERT_EQ(end(cdb), 0);
  EXPECT_EQ(upper->flags, 0x4u + 0x2u + 0x10u);
  EXPECT_EQ(plain->flags, 0x4u + 0x2u);
  EXPECT_EQ(alone->flags, 0x4u);
  EXPECT_NE(cdb->flags & CDB_NAMES_DIFFER, 0u);
  EXPECT_EQ(cdb->select_count, 3);
}

TEST_F(ModelTest, RelateClausesLinkChildSelectFieldsToTheirHeaderTable) {
  QVCFG_CDB* header = table("ALMGRP");
  QVCFG_FLD* group = field(header, "GROUP", 8);
  ASSERT_EQ(fld_add_relate(group, "ALMDEF", "GROUP", "", &fault_), 0);
  // A relate clause that names no existing table is accepted here and simply links nothing later.
  ASSERT_EQ(fld_add_relate(group, "almdef", "GROUP", "", &fault_), 0);  // names compare exactly
  ASSERT_EQ(end(header), 0);
  QVCFG_CDB* child = table("ALMDEF");
  QVCFG_SELFLD* key = select(child, "GROUP", 8);
  QVCFG_SELFLD* other = select(child, "TAG", 16);
  field(child, "TAG", 16);
  ASSERT_EQ(end(child), 0);
  // LOGGING selects on GROUP as well, but no relate clause names it, so it stays a header table.
  QVCFG_CDB* lone = table("LOGGING");
  select(lone, "GROUP", 8);
  ASSERT_EQ(end(lone), 0);

  // Linking runs after the tables exist, because ALMGRP names ALMDEF before that table is made.
  acdef_link_relations(def_);
  EXPECT_STREQ(key->rel_table, "ALMGRP");
  EXPECT_STREQ(key->rel_column, "GROUP");
  EXPECT_EQ(other->rel_table, nullptr);
  EXPECT_TRUE(cdb_is_header(header));
  EXPECT_FALSE(cdb_is_header(child));
  EXPECT_TRUE(cdb_is_header(lone));
  EXPECT_EQ(def_->cdb_count, 3);
}

TEST_F(ModelTest, TagInformationColumnsTakeTheObjectWidthsAndLinkToTheirTagColumn) {
  QVCFG_CDB* early = table("early");
  QVCFG_FLD* unsized = cdb_add_tag_info(early, FLD_KIND_TAGTYPE, "TAGNAME", &fault_);
  EXPECT_EQ(unsized->width, 1);

  // Neither the table name nor tagdescr is in upper case, so the capture must find both whatever
  // their case.
  QVCFG_CDB* object = table("Object");
  field(object, "TAGTYPE", 8);
  field(object, "tagdescr", 40);
  field(object, "TAGCHGBITS", 3);
  object_widths_capture(def_);
  EXPECT_EQ(object_column_width(OBJW_TAGDESCR), 40);
  EXPECT_EQ(object_column_width(OBJW_TAGCHGBITS), 3);
  EXPECT_EQ(object_column_width(OBJW_TAGDEFAULT), 1);  // the table lacks it
  // An unknown column code gives 1 as well, so a width is usable without a check.
  EXPECT_EQ(object_column_width(0x100), 1);

  QVCFG_CDB* cdb = table("logging");
  QVCFG_FLD* tag = field(cdb, "TAGNAME", 16, 0, ct_tag);
  // The link to TAGNAME is made although the name is given in lower case.
  QVCFG_FLD* descr = cdb_add_tag_info(cdb, FLD_KIND_TAGDESCR, "tagname", &fault_);
  ASSERT_EQ(fld_set_heading(descr, "Description", 20, &fault_), 0);
  ASSERT_EQ(end(cdb), 0);
  EXPECT_EQ(descr->width, 40);
  EXPECT_EQ(descr->flags, 0x304u);
  EXPECT_EQ(descr->linked, tag);
  // The description and ROWID are both 40 wide. Counting both would give 96; 56 shows that tag
  // information is left out of the stored width, though it counts among the 3 fields.
  EXPECT_EQ(cdb->total_width, 16 + 40);  // the ROWID column, not the description
  EXPECT_EQ(cdb->field_count, 3);
}

TEST_F(ModelTest, SecondSequenceOrTagEditLineFails) {
  QVCFG_CDB* cdb = table("t");
  ASSERT_EQ(cdb_set_seq(cdb, "SEQ", 4, &fault_), 0);
  // The new name makes no difference: a table takes one sequence field.
  EXPECT_EQ(cdb_set_seq(cdb, "SEQ2", 4, &fault_), -1);
  EXPECT_STREQ(fault_.key, "multseqnumbs");
  ASSERT_EQ(cdb_set_tagedit(cdb, "tgedit", &fault_), 0);
  EXPECT_EQ(cdb_set_tagedit(cdb, "tgedit", &fault_), -1);
  EXPECT_STREQ(fault_.key, "multtagedit");
}

TEST_F(ModelTest, NegativeOrHugeWidthIsRefusedBeforeAnyBufferIsMade) {
  QVCFG_CDB* cdb = table("t");
  EXPECT_EQ(cdb_add_select(cdb, "S", -1, 0, nullptr, &fault_), nullptr);
  EXPECT_STREQ(fault_.key, "badfldwidth");
  EXPECT_EQ(cdb_set_domain(cdb, "D", 1 << 30, &fault_), -1);
  // A sequence width counts in the key length of the indexes that name it, whose search-key
  // buffer the table layer makes at opening.
  for (int32_t width : {-8, 1 << 30}) {
    EXPECT_EQ(cdb_set_seq(cdb, "Q", width, &fault_), -1) << width;
    EXPECT_STREQ(fault_.key, "badfldwidth");
  }
  // A refused width leaves the table as it was, with no half-made sequence field.
  EXPECT_EQ(cdb->seq_field, nullptr);
  FieldItems items;
  items.name = "F";
  items.width = -5;
  EXPECT_EQ(cdb_add_field(cdb, items, nullptr, &fault_), nullptr);
  EXPECT_EQ(cdb->field_count, 0);
}

TEST_F(ModelTest, EditLinesSetTheKindAndReplaceTheirArgument) {
  QVCFG_CDB* cdb = table("t");
  ASSERT_EQ(cdb_set_edit(cdb, EditRule::execute, "prog", "-a", "file", &fault_), 0);
  EXPECT_EQ(cdb->kind, CDB_KIND_EXECUTE);
  // What edit_arg points to depends on kind: a QVCFG_EXEC for execute, a plain string for list.
  // Check kind before casting.
  EXPECT_STREQ(static_cast<QVCFG_EXEC*>(cdb->edit_arg)->options, "-a");
  ASSERT_EQ(cdb_set_edit(cdb, EditRule::list, "points", nullptr, nullptr, &fault_), 0);
  EXPECT_EQ(cdb->kind, CDB_KIND_LIST);
  EXPECT_STREQ(static_cast<char*>(cdb->edit_arg), "points");
  ASSERT_EQ(cdb_set_edit(cdb, EditRule::readonly, nullptr, nullptr, nullptr, &fault_), 0);
  // readonly adds a flag and leaves the kind and argument of the earlier edit line alone.
  EXPECT_EQ(cdb->kind, CDB_KIND_LIST);
  EXPECT_NE(cdb->flags & CDB_READONLY, 0u);

  // Made by hand, since this table needs its own path pattern with a %s in it.
  QVCFG_CDB* text = cdb_new(def_);
  ASSERT_EQ(cdb_begin(text, "reports", "rpt/%s.txt", "Reports", &fault_), 0);
  ASSERT_EQ(cdb_set_edit(text, EditRule::text, nullptr, nullptr, nullptr, &fault_), 0);
  EXPECT_EQ(text->kind, CDB_KIND_TEXT);
  EXPECT_NE(text->text_name, nullptr);
  EXPECT_NE(text->text_domain, nullptr);
  EXPECT_NE(text->text_path, nullptr);
}

TEST_F(ModelTest, FindersCompareNamesExactly) {
  QVCFG_CDB* cdb = table("t");
  QVCFG_FLD* fld = field(cdb, "Tag", 16);
  QVCFG_SELFLD* sel = select(cdb, "Grp", 8);
  EXPECT_EQ(cdb_find_field(cdb, "Tag"), fld);
  EXPECT_EQ(cdb_find_field(cdb, "TAG"), nullptr);
  EXPECT_EQ(cdb_find_selfld(cdb, "Grp"), sel);
  EXPECT_EQ(cdb_find_selfld(cdb, "grp"), nullptr);
}

// Fills the optional parts of a table and a field before freeing, so that a leak checker sees each
// of them released. The record must survive, as def_ is still read afterwards.
TEST_F(ModelTest, FreeingClearsTheDefinitionAndKeepsTheRecord) {
  QVCFG_CDB* cdb = table("t");
  QVCFG_FLD* fld = field(cdb, "A", 4);
  fld_add_relate(fld, "x", "y", "z", &fault_);
  fld_set_structag(fld, "p", "e", "s", &fault_);
  fld_set_validlist(fld, "t", "c", "m", &fault_);
  select(cdb, "A", 4);
  int32_t numbers[4] = {1, 2, 3, 4};
  cdb_set_panel(cdb, "P", numbers, &fault_);
  cdb_add_dialog(cdb, 7, "IDD_X", "X", &fault_);
  cdb_add_ctrlfld(cdb, 8, "IDC_Y", "a", "b", 2, &fault_);
  cdb_set_validate(cdb, RULE_EXTERNAL, "chk", &fault_);
  acdef_set_task(def_, "alarm.tsk", "Alarms", "Alarms", "grp", "Group", "Group", &fault_);
  ASSERT_EQ(end(cdb), 0);
  acdef_free(def_);
  EXPECT_EQ(def_->first_cdb, nullptr);
  EXPECT_EQ(def_->task, nullptr);
  EXPECT_EQ(def_->file_name, nullptr);
  EXPECT_EQ(def_->gtitle, nullptr);
}

}  // namespace
