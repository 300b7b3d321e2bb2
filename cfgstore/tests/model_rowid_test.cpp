/*
 * Checks how a table gets its row-id column: from a rowid line, automatically at the end of the
 * table, or not at all. The fixture's rowid_omitted_ flag stands for the state of one file; a
 * norowid line sets it, and so does ending a table under the compatibility rule. cdb_add_rowid and
 * the end step both consult that flag, so what happens to one table affects the next. The
 * parameterised test covers the combinations, and the later tests cover order, name clashes and an
 * existing index.
 */
#include <cstring>

#include "model_fixture.h"

namespace {

// Gives null when no index has exactly this name; the tests use that to prove that an index was
// not added.
QVCFG_INDEX* find_index(const QVCFG_CDB* cdb, const char* name) {
  for (QVCFG_INDEX* index = cdb->first_index; index != nullptr; index = index->next) {
    if (std::strcmp(index->name, name) == 0) return index;
  }
  return nullptr;
}

// An empty table gives null.
QVCFG_FLD* last_field(const QVCFG_CDB* cdb) {
  QVCFG_FLD* fld = cdb->first_field;
  while (fld != nullptr && fld->next != nullptr) fld = fld->next;
  return fld;
}

enum class RowidLine { none, rid12, norowid };

// One combination of inputs with its expected outcome. When rowid_name is null the width is not
// looked at.
struct RowidCase {
  const char* label;
  RowidLine line;
  const char* environment;  // QV6COMPAT, or null for unset
  bool compat_switch;
  const char* rowid_name;   // expected row-id column, null for none
  int32_t rowid_width;
};

class RowidRules : public ModelTest, public ::testing::WithParamInterface<RowidCase> {};

TEST_P(RowidRules, RowIdColumnAndIndexFollowTheLinesTheEnvironmentAndTheSwitch) {
  const RowidCase& c = GetParam();
  CompatEnvironment environment(c.environment);
  qv6_compat_set(c.compat_switch ? 1 : 0);
  if (c.line == RowidLine::norowid) rowid_omitted_ = true;
  QVCFG_CDB* cdb = table("alarms");
  field(cdb, "TAG", 16);
  if (c.line == RowidLine::rid12) {
    ASSERT_NE(cdb_add_rowid(cdb, "RID", 12, rowid_omitted_, &fault_), nullptr);
  }
  ASSERT_EQ(end(cdb), 0);

  QVCFG_INDEX* index = find_index(cdb, "ROWIDNDX");
  if (c.rowid_name == nullptr) {
    EXPECT_EQ(cdb->rowid_field, nullptr);
    EXPECT_EQ(index, nullptr);
    EXPECT_EQ(cdb->field_count, 1);
    // The flag is set in the compatibility cases too, where no norowid line was given: the end
    // step records the omission.
    EXPECT_TRUE(rowid_omitted_);
    return;
  }
  ASSERT_NE(cdb->rowid_field, nullptr);
  EXPECT_STREQ(cdb->rowid_field->name, c.rowid_name);
  EXPECT_EQ(cdb->rowid_field->width, c.rowid_width);
  EXPECT_EQ(cdb->rowid_field, last_field(cdb));
  EXPECT_EQ(cdb->rowid_field->flags, 0x8104u);
  EXPECT_EQ(cdb->rowid_field->type, static_cast<uint32_t>(ct_char));
  EXPECT_EQ(cdb->field_count, 2);
  EXPECT_EQ(cdb->total_width, 16 + c.rowid_width);
  ASSERT_NE(index, nullptr);
  EXPECT_STREQ(index->expression, c.rowid_name);
  EXPECT_EQ(index->rowid, 1);
  EXPECT_EQ(index->key_length, c.rowid_width);
}

// QV6COMPAT outranks the switch: "false" with the switch on still gives ROWID, and the switch
// decides when the variable is unset. A rowid line outranks both, as CompatTrueWithRowidLine
// shows.
INSTANTIATE_TEST_SUITE_P(
    Model, RowidRules,
    ::testing::Values(
        RowidCase{"NoLine", RowidLine::none, nullptr, false, "ROWID", 40},
        RowidCase{"RowidLine", RowidLine::rid12, nullptr, false, "RID", 12},
        RowidCase{"Norowid", RowidLine::norowid, nullptr, false, nullptr, 0},
        RowidCase{"CompatTrue", RowidLine::none, "true", false, nullptr, 0},
        RowidCase{"CompatYesAnyCase", RowidLine::none, "YeS", false, nullptr, 0},
        RowidCase{"CompatFalseSwitchOn", RowidLine::none, "false", true, "ROWID", 40},
        RowidCase{"CompatFalseSwitchOff", RowidLine::none, "false", false, "ROWID", 40},
        RowidCase{"CompatUnsetSwitchOn", RowidLine::none, nullptr, true, nullptr, 0},
        RowidCase{"CompatTrueWithRowidLine", RowidLine::rid12, "true", false, "RID", 12}),
    [](const ::testing::TestParamInfo<RowidCase>& param_info) { return param_info.param.label; });

TEST_F(ModelTest, OmittedRowIdStaysOmittedForTheFileAndRefusesALaterRowidLine) {
  QVCFG_CDB* first = table("first");
  field(first, "A", 4);
  {
    // The inner scope ends the setting before the second table starts, so the refusal below comes
    // from the remembered flag and not from the environment.
    CompatEnvironment environment("true");
    ASSERT_EQ(end(first), 0);
  }
  QVCFG_CDB* second = table("second");
  field(second, "A", 4);
  EXPECT_EQ(cdb_add_rowid(second, "RID", 12, rowid_omitted_, &fault_), nullptr);
  EXPECT_STREQ(fault_.key, "rowidflagerr");
  // The refused line does not spoil the table, which still ends well, without a row id.
  ASSERT_EQ(end(second), 0);
  EXPECT_EQ(second->rowid_field, nullptr);
}

TEST_F(ModelTest, ColumnNamedRowidIsRefusedOnlyWhenTheAutomaticColumnIsAdded) {
  // With the variable unset the automatic column is due, which the first case needs in order to
  // fail.
  CompatEnvironment environment(nullptr);
  QVCFG_CDB* plain = table("plain");
  field(plain, "rowId", 40);
  EXPECT_EQ(end(plain), -1);
  EXPECT_EQ(fault_.kind, ModelFault::Kind::message);
  EXPECT_STREQ(fault_.key, "resfldnam");
  EXPECT_STREQ(fault_.arg, "ROWID");

  QVCFG_CDB* with_line = table("with_line");
  field(with_line, "ROWID", 40);
  ASSERT_NE(cdb_add_rowid(with_line, "RID", 12, rowid_omitted_, &fault_), nullptr);
  EXPECT_EQ(end(with_line), 0);

  // Set last, since the flag holds for the tables that follow.
  rowid_omitted_ = true;  // after norowid
  QVCFG_CDB* after_norowid = table("after_norowid");
  field(after_norowid, "ROWID", 40);
  EXPECT_EQ(end(after_norowid), 0);
}

TEST_F(ModelTest, ExistingIndexOnTheRowIdColumnIsKept) {
  QVCFG_CDB* cdb = table("t");
  field(cdb, "A", 4);
  ASSERT_NE(cdb_add_rowid(cdb, "RID", 12, false, &fault_), nullptr);
  // The expression says rid and the column is RID, yet the index counts as the row-id index: this
  // match ignores case, unlike the key-length sum.
  ASSERT_NE(cdb_add_index(cdb, "BYRID", "rid", 0, &fault_), nullptr);
  ASSERT_EQ(end(cdb), 0);
  EXPECT_EQ(find_index(cdb, "ROWIDNDX"), nullptr);
  EXPECT_EQ(find_index(cdb, "BYRID")->rowid, 1);
}

}  // namespace
