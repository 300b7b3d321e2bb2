// Row positions, sequence values between rows, rows read as row-block rows and records, and
// the selection values of a row and its parent.
#include <gtest/gtest.h>

#include <set>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "raised_error.h"
#include "tables_fixture.h"

namespace {

using cdbserver::testing::Tables;
using cdbserver::testing::pumps_row;
using com::Variant;

// Opens tables through the fixture and drives them by handle. call passes one table handle to a
// method of the server's control and gives the method's status as a number.
class Rows : public Tables {
 protected:
  int32_t logdef() { return open(path("LOGGING", "SHARED", {{"LOGDEF"}})); }
  int32_t call(const char *method, int32_t table) { return com::CLng(com::call(server_->CfgControl, method, table)); }
};

// A blank text selects the first row, a number the row at that 1-based record number, and a text
// in braces the row with that identifier. SelectRow gives 0 when the row was found.
TEST_F(Rows, ARowIsNamedByABlankTextItsRecordNumberOrItsIdentifier) {
  int32_t table = logdef();
  // Moves off the first row, so FLOW below shows that the blank text went back to it.
  call("CdbSelectNext", table);
  EXPECT_EQ(0, server_->SelectRow(table, "  "));
  EXPECT_EQ("FLOW", value(table, "TAGNAME"));
  EXPECT_EQ(0, server_->SelectRow(table, "2"));
  EXPECT_EQ("TANK[1].LEVEL", value(table, "TAGNAME"));
  const std::string flow = "{A360C3B9-3186-45B2-9E0C-BFFA5E26DC5F}";
  EXPECT_EQ(0, server_->SelectRow(table, flow));  // the begun selection is started again
  EXPECT_EQ("FLOW", value(table, "TAGNAME"));
  EXPECT_EQ(flow, server_->CurrentRowID(table));
  EXPECT_NE(0, server_->SelectRow(table, "{00000000-0000-0000-0000-000000000000}"));

  // Selected by number and with its identifier cleared, the row is named by its record number,
  // "2", instead of the braced text seen above.
  server_->SelectRow(table, "2");
  server_->ClearRowID(table);
  EXPECT_EQ("2", server_->CurrentRowID(table));
}

// The sample has two LOGDEF rows in SHARED, so 2998 more make 3000. The positions tried include
// both ends and both sides of 1000.
TEST_F(Rows, APositionIsCountedBySkippingBackAndTheSelectionEnds) {
  add_log_rows(2998, [](int32_t n) { return 20000 + 10 * n; });
  int32_t table = logdef();
  for (int32_t position : {1, 2, 999, 1000, 1001, 2500, 3000}) {
    // The blank text goes back to the first row, so skipping position - 1 rows lands on the
    // position: for 2500, 2499 rows are skipped.
    server_->SelectRow(table, "");
    if (position > 1) {
      ASSERT_EQ(0, com::CLng(com::call(server_->CfgControl, "CdbSelectSkip", table, position - 1)));
    }
    EXPECT_EQ(position, server_->CountRowsBySkipping(table)) << position;
    int32_t number = 0;
    // Counting skips back until no row is left and ends the selection, so the table has no current
    // row to number and CdbRowno answers with an error status. A caller that still needs the row
    // must select it again.
    EXPECT_EQ(-19, com::CLng(com::call(server_->CfgControl, "CdbRowno", table, Variant::ref(number))));
    // Begins the selection that the count ended, before the next round selects its row.
    call("CdbSelectBegin", table);
  }
}

// Between two rows the result is the whole number halfway between their sequence values, -1 when
// no whole number lies between them, and 0 when no row follows.
TEST_F(Rows, ASequenceValueLiesBetweenTheRowAndTheNextOrIsMinusOneOrZero) {
  const int32_t values[] = {2, 5, 6, 7, 9};
  // A static variable can be used in the lambda without a capture, and a lambda without captures
  // still converts to a plain function pointer.
  static const int32_t *sequence = values;
  add_log_rows(5, [](int32_t n) { return sequence[n - 1]; });
  int32_t table = logdef();
  // In sequence order the rows hold 2, 5, 6, 7, 9 and then the sample's two. Position 1 lies
  // between 2 and 5: 3.5 becomes 4. Position 2 lies between 5 and 6, with no room. Position 4 lies
  // between 7 and 9, giving 8. Position 6 is the sample's first row, 15000 being halfway to its
  // second. Position 7 is the last row and 8 is past the end. Position 0 answers as position 1
  // does.
  const std::pair<int32_t, int32_t> cases[] = {{0, 4}, {1, 4}, {2, -1}, {4, 8}, {6, 15000}, {7, 0}, {8, 0}};
  for (const auto &[position, expected] : cases) {
    EXPECT_EQ(expected, server_->SequenceBetweenRows(table, Variant(position))) << position;
  }
  // The group TANKS follows position 1 here, so this 0 does not come from a missing next row.
  int32_t groups = open(path("ALARM", "SHARED", {{"ALMGRP"}}));
  EXPECT_EQ(0, server_->SequenceBetweenRows(groups, Variant(1)));
}

// Halfway between 1 and 4 is 2.5, which becomes 2, while 3.5 became 4 in the test before. Together
// they tell rounding to even from rounding up and from cutting off.
TEST_F(Rows, AHalfwaySequenceRoundsToEven) {
  add_log_rows(2, [](int32_t n) { return n == 1 ? 1 : 4; });
  int32_t table = logdef();
  EXPECT_EQ(2, server_->SequenceBetweenRows(table, Variant(1)));
}

// The expected values are gathered by walking the table's fields in order and taking one value for
// a run of neighbouring fields with the same name. The row must hold them from element 1, with
// element 0 left empty.
TEST_F(Rows, ARowOfTheBlockHoldsEachValueOnceForARunOfOneNameAndARecordHoldsTheFields) {
  int32_t table = open(path("ALARM", "SHARED", {{"ALMGRP", {}, pumps_row}, {"ALMDEF"}}));
  Variant row = server_->RetrieveFieldValues(table);
  const com::Array &values = row.array();
  std::vector<std::string> names, expected;
  std::string previous;
  const int32_t count = com::CLng(com::call(server_->CfgControl, "CdbNumFld", table));
  for (int32_t p = 0; p < count; ++p) {
    int32_t field = 0;
    com::call(server_->CfgControl, "CdbNthFld", table, p, Variant::ref(field));
    std::string name = com::CStr(com::call(server_->CfgControl, "FldGetName", field));
    // The comparison is with the field just before, so a name that came back after a different one
    // would be counted again.
    if (name != previous) expected.push_back(value(table, name));
    previous = name;
  }
  // TAGNAME is followed by its type and description under its own name.
  ASSERT_EQ(count - 2, values.ubound());
  // Stops the test on a length mismatch, as the loop below indexes expected by the row's own
  // bound.
  ASSERT_EQ(static_cast<int32_t>(expected.size()), values.ubound());
  EXPECT_TRUE(values.get({0}).is_empty());
  for (int32_t i = 1; i <= values.ubound(); ++i) EXPECT_EQ(expected[i - 1], com::CStr(values.get({i})));

  com::Ptr<qv::IRecord> record = server_->BuildRecord(table);
  EXPECT_EQ("MOTOR[1]", record->get_Fields()->get_Item(Variant(std::string("TAGNAME")))->get_Value());
  int32_t number = 0;
  // The record carries the row's record number as its RowID, not the identifier in braces.
  com::call(server_->CfgControl, "CdbRowno", table, Variant::ref(number));
  EXPECT_EQ(std::to_string(number), record->get_RowID());
  // Overwrites the number, so the check below passes only if SetRecordRowNumber writes it anew
  // from the table's current row.
  record->put_RowID("x");
  server_->SetRecordRowNumber(record, table);
  EXPECT_EQ(std::to_string(number), record->get_RowID());
}

// The 1-based position of ALMGRP's GROUP among the descriptions.
int32_t group_column(const com::Ptr<qv::IFields> &fields) {
  for (int32_t n = 1; n <= fields->get_Count(); ++n) {
    if (fields->get_Item(Variant(n))->get_Name() == "GROUP") return n;
  }
  // 0 is no valid position, as the descriptions count from 1.
  return 0;
}

// In the values array the first index is the field and the second the record. Index 0 of the
// second holds the field names, so the records start at 1, in step with the identifiers array.
TEST_F(Rows, TableDataBecomesArraysOfNamesValuesAndIdentifiers) {
  int32_t table = open(path("ALARM", "SHARED", {{"ALMGRP"}}));
  auto data = com::create<qv::ITableData>("QorvCDBObjects.cTableData");
  com::Ptr<qv::IFields> fields = server_->BuildFields(table);
  data->putref_Fields(fields);
  auto source = path("ALARM", "SHARED", {{"ALMGRP"}});
  data->putref_RecordPath(source);
  // The identifier is whatever text the caller gives; r1 and r2 are not identifiers of the table's
  // rows.
  data->AddRecord("r1", server_->RetrieveFieldValues(table));
  call("CdbSelectNext", table);
  data->AddRecord("r2", server_->RetrieveFieldValues(table));

  com::Ptr<qv::IRecordPath> path_out;
  Variant values, identifiers;
  server_->TableDataToArrays(data, path_out, values, identifiers);
  // The path handed out is the very object that was put in, not a copy of it.
  EXPECT_TRUE(com::same_object(path_out, source));
  const com::Array &ids = identifiers.array(), &table_values = values.array();
  ASSERT_EQ(2, ids.ubound());
  EXPECT_EQ("r2", com::CStr(ids.get({2})));
  EXPECT_EQ(fields->get_Count(), table_values.ubound(1));
  EXPECT_EQ(fields->get_Item(Variant(1))->get_Name(), com::CStr(table_values.get({1, 0})));
  EXPECT_EQ("TANKS", com::CStr(table_values.get({group_column(fields), 2})));
}

// Selection values are name and value pairs: index 1 of the first dimension is the name, index 2
// the value, and the pairs count from 1. ReturnParentKeyValues uses the same layout.
TEST_F(Rows, SelectionValuesNameEachFieldOnceAndAChildRowIsComparedWithItsParent) {
  int32_t table = open(path("ALARM", "SHARED", {{"ALMGRP", {}, pumps_row}, {"ALMDEF"}}));
  Variant selection = server_->ReturnSelectionValues(table, false, true);
  std::set<std::string> names;
  const com::Array &pairs = selection.array();
  // insert reports false in second for a name already in the set, so a field listed twice fails
  // here.
  for (int32_t j = 1; j <= pairs.ubound(2); ++j) EXPECT_TRUE(names.insert(com::CStr(pairs.get({1, j}))).second);
  EXPECT_EQ(1u, names.count("GROUP"));

  Variant keys;
  auto same = path("ALARM", "SHARED", {{"ALMGRP", {}, pumps_row}, {"ALMDEF"}});
  // The ALMDEF level names no GROUP of its own, so nothing differs from the parent and the answer
  // is false. The parent's key is filled in all the same.
  EXPECT_FALSE(server_->ReturnParentKeyValues(same, "", keys));
  EXPECT_EQ("PUMPS", com::CStr(keys.array().get({2, 1})));
  // The child level now says GROUP=TANKS below the row PUMPS. The two differ, so the answer is
  // true.
  auto moved = path("ALARM", "SHARED", {{"ALMGRP", {}, pumps_row}, {"ALMDEF", {{"GROUP", "TANKS"}}}});
  EXPECT_TRUE(server_->ReturnParentKeyValues(moved, "", keys));
  EXPECT_EQ("GROUP", com::CStr(keys.array().get({1, 1})));
  // A path of one level has no parent row to compare with.
  auto top = path("ALARM", "SHARED", {{"ALMGRP"}});
  EXPECT_FALSE(server_->ReturnParentKeyValues(top, "", keys));

  com::Ptr<qv::IRecordPath> copy = server_->CloneRecordPath(moved);
  // The appended table becomes level 3, and level 2 keeps the items it was copied with.
  server_->AppendTableToPath(copy, table);
  std::string table_name, items, row;
  copy->LevelInfo(3, table_name, items, row);
  EXPECT_EQ("ALMDEF", table_name);
  copy->LevelInfo(2, table_name, items, row);
  EXPECT_EQ("GROUP=TANKS", items);
}

// A copy names what the path's text names, whatever kind of text is asked of it, and is a path
// of its own; an empty path cannot be copied, as its text cannot be parsed.
TEST_F(Rows, ACopyOfAPathNamesWhatItsTextNames) {
  com::Ptr<qv::IRecordPath> file = path("TEXTS", "SHARED", {{"NOTES"}});
  file->SetFileName("notes.txt");
  // A level is given as its table, items, row and filter. The paths cover items with a filter
  // below a chosen row, a row named by number, another application's directory, and a file name.
  const com::Ptr<qv::IRecordPath> paths[] = {
      path("ALARM", "SHARED", {{"ALMGRP", {}, pumps_row}, {"ALMDEF", {{"GROUP", "TANKS"}}, "", "PRIORITY > 2"}}),
      path("LOGGING", "USER", {{"LOGDEF", {}, "7"}}),
      path("ALARM", "SHARED", {{"ALMGRP"}}, "/no/such/application"),
      file,
  };
  auto text = [](const com::Ptr<qv::IRecordPath> &of, int32_t kind) {
    std::string written;
    of->PathText(true, false, kind, false, written);
    return written;
  };
  for (com::Ptr<qv::IRecordPath> source : paths) {
    SCOPED_TRACE(text(source, 0));
    const com::Ptr<qv::IRecordPath> copy = server_->CloneRecordPath(source);
    // The copy is compared with a path parsed from the source's text of kind 0, not with the
    // source itself, because the text decides what a copy holds.
    auto parsed = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    parsed->SetPathText(text(source, 0));
    for (int32_t kind : {0, 1, 3, 4}) EXPECT_EQ(text(parsed, kind), text(copy, kind)) << kind;
    // Changes the copy's row; the source must still give the text it had before.
    copy->SetRowID("CHANGED", 0, "");
    EXPECT_EQ(text(parsed, 0), text(source, 0));
  }

  com::Ptr<qv::IRecordPath> empty = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  EXPECT_EQ(5, cdbserver::testing::raised([&] { server_->CloneRecordPath(empty); }).number());
}

}  // namespace
