// The record matrix over the fake server: the matrix shown and read back, the new-row line, the
// auto-fill, the columns and their edit modes, failures of SetMatrix, and the persisted keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "fake_server.h"
#include "fake_site.h"
#include "matrix/RecordMatrix.h"

namespace qorvgrid {
namespace {

using com::Variant;
using testing::FakeServer;
using testing::FakeSite;

// Feeds RecordMatrix arrays of texts through SetMatrix and checks the outcome in its cell grid, in
// GetMatrix and in the errors raised. The fixture connects the control to a fake site and gives it
// a factory that hands out one fake server and counts how often it is asked. The columns come from
// the server's field list, so a test changes server_->fields before the next SetMatrix to change
// what the control sees. Lines and columns count from 0, and the new-row line stands below the
// last row.
const std::string path = "/apps/plant/al_def/shared/al_group/al_info";

// A matrix of texts, fields by rows.
Variant matrix(const std::vector<std::vector<std::string>> &rows, int32_t fields) {
  // Upper bounds are inclusive: three rows of three fields give 0 to 2 in both dimensions. The
  // field count is passed apart from the rows because a row may hold fewer texts, even none.
  com::Array array(com::VarType::String, {{0, fields - 1}, {0, static_cast<int32_t>(rows.size()) - 1}});
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t f = 0; f < rows[r].size(); ++f) array.set({static_cast<int32_t>(f), static_cast<int32_t>(r)}, Variant(rows[r][f]));
  }
  return Variant(std::move(array));
}

// Bounds 0 to 0 in both dimensions, the shape the control takes to mean no rows, however many
// fields the table has.
Variant empty_matrix() { return matrix({{}}, 1); }

class RecordMatrixTest : public com::testing::ComTest {
 protected:
  void SetUp() override {
    control_ = com::make<RecordMatrix>();
    control_->SetSite(&site_);
    control_->InitProperties();
    // The control calls this when it needs a server, so the count tells both when and how often it
    // does.
    control_->make_server = [this] {
      ++servers_made_;
      return Variant(server_->dispatch());
    };
    alarm_fields();
  }
  // Parts the control from the site while both still exist.
  void TearDown() override { control_->SetSite(nullptr); }

  // ATAG, the alarm type with its key list, the limit; titles on one or two heading lines.
  void alarm_fields() {
    server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
    add(*server_->fields, "ATAG", "Tag|Name", 32, "", "TAGKEY", "20");
    add(*server_->fields, "ATYPE", "Type", 8, "HI,LO", "TAGKEY", "0");
    add(*server_->fields, "LIMIT", "Limit", 12, "", "CHARACTER", "10");
  }
  static void add(qv::IFields &fields, const std::string &name, const std::string &title, int32_t display,
                  const std::string &keys, const std::string &type, const std::string &size) {
    // The display width comes last here but right after the title in add; the defaults and flags
    // the tests do not vary are fixed.
    fields.Add(name, "", type, size, "0", "", "", "", "", "b", keys, "", "", title, display);
  }
  void set(Variant m, const std::string &at = path) { control_->SetMatrix(at, m); }
  com::Error set_error(Variant m, const std::string &at = path) {
    try {
      set(std::move(m), at);
    } catch (const com::Error &error) {
      return error;
    }
    ADD_FAILURE() << "SetMatrix raised nothing";
    // Reached only when nothing was raised; number 0 lets the caller's comparisons run on and fail
    // too.
    return com::Error(0, "", "");
  }
  forms::CellGrid &cells() { return control_->cells(); }
  std::vector<std::string> headers() {
    std::vector<std::string> captions;
    for (int32_t line = 0; line < cells().get_LineCount(); ++line) captions.push_back(cells().get_LineHeader(line));
    return captions;
  }
  // Types text into a cell as the user does.
  void type_into(int32_t line, int32_t column, const std::string &text) {
    // Typing goes to the current cell, so line and column are set first; EndEditing then closes
    // the edit.
    cells().put_CurrentLine(line);
    cells().put_CurrentColumn(column);
    cells().user_type(text);
    cells().EndEditing();
  }
  std::vector<std::string> matrix_row(const Variant &m, int32_t row) {
    std::vector<std::string> texts;
    // Dimension 1 holds the fields, so its upper bound is the last field and row picks the second
    // index.
    for (int32_t f = 0; f <= m.array().ubound(1); ++f) texts.push_back(com::CStr(m.array().get({f, row})));
    return texts;
  }

  FakeSite site_;
  com::Ptr<FakeServer> server_ = com::make<FakeServer>();
  com::Ptr<RecordMatrix> control_;
  int servers_made_ = 0;
};

const std::vector<std::vector<std::string>> three_rows = {
    {"TANK1", "HI", "90"}, {"TANK1", "LO", "10"}, {"TANK1", "HI", "95"}};

TEST_F(RecordMatrixTest, RowsAreShownAboveTheNewRowLineAndComeBackWithOneRowMore) {
  set(matrix(three_rows, 3));
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3", RecordMatrix::new_row_caption}), headers());
  EXPECT_EQ("LO", cells().get_CellText(1, 1));
  Variant back = control_->GetMatrix();
  // Upper bounds, not counts: 2 means three fields, and 3 means four rows, the three shown and the
  // blank one of the new-row line.
  ASSERT_EQ(2, back.array().ubound(1));
  ASSERT_EQ(3, back.array().ubound(2));
  EXPECT_EQ(three_rows[2], matrix_row(back, 2));
  EXPECT_EQ((std::vector<std::string>{"", "", ""}), matrix_row(back, 3));

  // Typing into the new-row line makes it a row numbered as it stands and opens a new one.
  type_into(3, 2, "50");
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", RecordMatrix::new_row_caption}), headers());
  back = control_->GetMatrix();
  ASSERT_EQ(4, back.array().ubound(2));
  EXPECT_EQ((std::vector<std::string>{"", "", "50"}), matrix_row(back, 3));
}

TEST_F(RecordMatrixTest, AOneByOneMatrixShowsNoRowEvenAfterAnEarlierMatrixAndForOneField) {
  set(matrix(three_rows, 3));
  set(empty_matrix());
  EXPECT_EQ(std::vector<std::string>{RecordMatrix::new_row_caption}, headers());
  // The array has one field but the list has three: the columns follow the list, and this shape is
  // exempt from the size check that raises 999 for others.
  EXPECT_EQ(3, cells().ColumnCount());
  Variant back = control_->GetMatrix();
  EXPECT_EQ(0, back.array().ubound(2));
  EXPECT_EQ((std::vector<std::string>{"", "", ""}), matrix_row(back, 0));

  server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
  add(*server_->fields, "ATAG", "Tag", 32, "", "TAGKEY", "20");
  // With a one-field table this array has the right size for one row, yet its bounds are those of
  // the matrix without rows, so its text is not shown.
  Variant one = matrix({{"SHOWN?"}}, 1);
  set(one);
  EXPECT_EQ(std::vector<std::string>{RecordMatrix::new_row_caption}, headers());
  EXPECT_EQ("", cells().get_CellText(0, 0));
}

TEST_F(RecordMatrixTest, ColumnsFollowTheFieldsAndTheirEditModesLastUntilTheNextMatrix) {
  set(matrix(three_rows, 3));
  forms::CellGrid &grid = cells();
  EXPECT_EQ(540, grid.get_ColumnHeaderHeight());
  EXPECT_EQ("Tag\r\nName", grid.get_ColumnTitle(0));
  // Ten to each unit of display width: 32 gives 320, 8 gives 80 and 12 gives 120.
  EXPECT_EQ((std::vector<int32_t>{320, 80, 120}),
            (std::vector<int32_t>{grid.get_ColumnWidth(0), grid.get_ColumnWidth(1), grid.get_ColumnWidth(2)}));
  // The limit is the field's size, 20 for ATAG; ATYPE's size of 0 gives 80 instead.
  EXPECT_EQ(20, grid.get_ColumnMaxLength(0));
  EXPECT_EQ(80, grid.get_ColumnMaxLength(1));
  // No apostrophes for tag keys, no empty first choice for a blank-allowed field.
  EXPECT_EQ("HI\tLO", grid.get_ColumnChoiceList(1));
  EXPECT_EQ(forms::cell_editable, grid.get_ColumnEditMode(1));

  // The field name is found whatever its case: "atype" reaches ATYPE in column 1.
  control_->SetFieldToReadOnly(Variant("atype"), Variant::missing());
  EXPECT_EQ(forms::cell_read_only, grid.get_ColumnEditMode(1));
  EXPECT_EQ("", grid.get_ColumnChoiceList(1));
  // With the name missing, the column number chooses. A column released from read-only gets a mode
  // of its own, not the plain editable one, and its choices return.
  control_->SetFieldToReadWrite(Variant::missing(), Variant(int32_t{1}));
  EXPECT_EQ(forms::cell_editable_again, grid.get_ColumnEditMode(1));
  EXPECT_EQ("HI\tLO", grid.get_ColumnChoiceList(1));
  // Names of no field and columns out of range change nothing.
  control_->SetFieldToReadOnly(Variant("NONE"), Variant(int32_t{1}));
  // The columns are 0 to 2, so 3 is the first one past the end.
  control_->SetFieldToReadOnly(Variant::missing(), Variant(int32_t{3}));
  control_->SetFieldToReadOnly(Variant::missing(), Variant(int32_t{-1}));
  EXPECT_EQ(forms::cell_editable_again, grid.get_ColumnEditMode(1));
  EXPECT_EQ(forms::cell_editable, grid.get_ColumnEditMode(2));

  // With neither name nor column given the call is not ignored: it takes in column 0 as well.
  control_->SetFieldToReadOnly(Variant::missing(), Variant::missing());
  EXPECT_EQ(forms::cell_read_only, grid.get_ColumnEditMode(0));
  set(matrix(three_rows, 3));
  EXPECT_EQ(forms::cell_editable, grid.get_ColumnEditMode(0));
}

TEST_F(RecordMatrixTest, TheAutoFillWritesOnlyBlankCellsOnceAFieldListChoseItsColumn) {
  control_->put_AutoFillValue("TANK7");
  // The name is looked up in the field list, which does not exist before the first SetMatrix;
  // column 0 passed beside it does not help, and the result stays -1.
  control_->SetAutoFillField(Variant("ATAG"), Variant(int32_t{0}));
  EXPECT_EQ(-1, control_->auto_fill_column());
  set(matrix(three_rows, 3));
  type_into(3, 2, "50");
  EXPECT_EQ("", cells().get_CellText(3, 0));

  // The name wins over the column: ATAG is column 0, although 2 is passed.
  control_->SetAutoFillField(Variant("ATAG"), Variant(int32_t{2}));
  EXPECT_EQ(0, control_->auto_fill_column());
  type_into(4, 2, "60");
  EXPECT_EQ("TANK7", cells().get_CellText(4, 0));
  // A key typed into a row fills its blank auto-fill cell at once; a filled one keeps its text.
  cells().put_CurrentLine(3);
  cells().put_CurrentColumn(1);
  cells().user_type("H");
  EXPECT_EQ("TANK7", cells().get_CellText(3, 0));
  cells().EndEditing();
  // A cell of spaces alone counts as blank and is filled.
  cells().put_CellText(0, 0, "   ");
  type_into(0, 2, "91");
  EXPECT_EQ("TANK7", cells().get_CellText(0, 0));
  type_into(1, 2, "11");
  EXPECT_EQ("TANK1", cells().get_CellText(1, 0));

  control_->SetAutoFillField(Variant("NONE"), Variant::missing());
  EXPECT_EQ(-1, control_->auto_fill_column());
}

TEST_F(RecordMatrixTest, AFailedSetMatrixIsToldAsErrorSettingMatrixWithTheFailingNumberAndSource) {
  set(matrix(three_rows, 3));
  // A null source is not compared. prepare is a function so that a case can set up the server just
  // before its own SetMatrix, not while the table is built.
  struct Case {
    const char *name;
    std::function<Variant()> prepare;
    int32_t number;
    const char *source;
    int32_t columns_after;
    std::string at = path;
  };
  const std::vector<Case> cases = {
      {"first dimension of the wrong size", [] { return matrix({{"A", "B"}}, 2); }, 999, "SetMatrix", 3},
      {"lower bounds of 1",
       [] {
         // Bounds of 1 to 2 pass for two entries, but reading from index 0 raises 9, Basic's
         // subscript out of range.
         com::Array array(com::VarType::String, {{1, 2}, {1, 2}});
         return Variant(std::move(array));
       },
       9, nullptr, 3},
      {"no array", [] { return Variant("ATAG"); }, 13, nullptr, 3},
      {"a failed field request",
       [this] {
         server_->fail_fields = com::Error(523, "ICDBData:ReturnFields||Return Value = 12", "The table does not open");
         return matrix({{"A"}}, 1);
       },
       523, "ICDBData:ReturnFields||Return Value = 12", 3},
      {"a path that does not parse", [] { return matrix({{"A"}}, 1); }, 5, "cRecordPath:SetPathText", 3, "   "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    com::Error error = set_error(c.prepare(), c.at);
    EXPECT_EQ(c.number, error.number());
    if (c.source != nullptr) {
      EXPECT_EQ(c.source, error.source());
    }
    // Only the description is replaced; the number and source of the first failure come through.
    EXPECT_EQ("Error Setting Matrix", error.description());
    EXPECT_EQ(c.columns_after, cells().ColumnCount());
    EXPECT_TRUE(control_->has_fields());
  }
  // The rows stayed through every failure but the bounds of 1, which failed reading them.
  set(matrix(three_rows, 3));

  // The wrong size keeps the new field list with the old columns and rows.
  server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
  add(*server_->fields, "ONE", "One", 10, "", "CHARACTER", "5");
  // Three fields in the array against one in the new list.
  EXPECT_EQ(999, set_error(matrix(three_rows, 3)).number());
  EXPECT_EQ(3, cells().ColumnCount());
  // The three old rows and the new-row line.
  EXPECT_EQ(4, cells().get_LineCount());
  // Column 1 still stands in the grid but lies outside the new one-field list. The list sets the
  // valid range, so nothing changes.
  control_->SetFieldToReadOnly(Variant::missing(), Variant(int32_t{1}));
  EXPECT_EQ(forms::cell_editable, cells().get_ColumnEditMode(1));

  // No field list: the same error, no list, the old columns and rows.
  server_->fields = nullptr;
  // Without a list even the matrix without rows is refused.
  com::Error error = set_error(empty_matrix());
  EXPECT_EQ(999, error.number());
  EXPECT_EQ("SetMatrix", error.source());
  EXPECT_FALSE(control_->has_fields());
  EXPECT_EQ(4, cells().get_LineCount());
  // With no list no column is in range, not even 0, so the mode stays.
  control_->SetFieldToReadOnly(Variant::missing(), Variant(int32_t{0}));
  EXPECT_EQ(forms::cell_editable, cells().get_ColumnEditMode(0));
  // One server served all the calls; a failed SetMatrix does not make the control ask for another.
  EXPECT_EQ(1, servers_made_);
}

TEST_F(RecordMatrixTest, TheServerIsMadeOnceAndKeepsTheDirectoryItWasGiven) {
  std::string first = "/opt/qorv";
  control_->put_Qorv(first);
  // Setting the directory makes no server; that waits for the first SetMatrix.
  EXPECT_EQ(0, servers_made_);
  set(matrix(three_rows, 3));
  set(empty_matrix());
  EXPECT_EQ(1, servers_made_);
  EXPECT_EQ("/opt/qorv", server_->qorv);
  std::string second = "/opt/other";
  control_->put_Qorv(second);
  set(matrix(three_rows, 3));
  // The server gets its directory when it is made. A later put_Qorv changes the control's property
  // but does not reach the server already there.
  EXPECT_EQ("/opt/qorv", server_->qorv);
  EXPECT_EQ("/opt/other", control_->get_Qorv());
  // One notice to the site for each put_Qorv; the SetMatrix calls add none.
  EXPECT_EQ((std::vector<std::string>{"Qorv", "Qorv"}), site_.changed);
}

TEST_F(RecordMatrixTest, ItsThreeKeysRoundTripWithTheirDefaultsAndANewControlTakesQorv) {
  setenv("QORV", "/opt/quorvane", 1);
  FakeSite site;
  com::Ptr<RecordMatrix> fresh = com::make<RecordMatrix>();
  fresh->SetSite(&site);
  fresh->InitProperties();
  EXPECT_EQ("/opt/quorvane", fresh->get_Qorv());
  host::PropertyBag bag;
  fresh->WriteProperties(bag);
  // Values equal to their defaults are not written, and the default of Qorv is the one taken from
  // the environment.
  EXPECT_TRUE(bag.empty());

  std::string qorv = "/opt/elsewhere";
  fresh->put_Qorv(qorv);
  fresh->put_AutoFillValue("TANK1");
  fresh->WriteProperties(bag);
  // AutoFillColumn is left out because it still has its default of -1.
  EXPECT_EQ((host::PropertyBag::Entries{{"Qorv", "/opt/elsewhere"}, {"AutoFillValue", "TANK1"}}), bag.entries());
  fresh->SetSite(nullptr);

  bag.set_entries({{"Qorv", "/opt/elsewhere"}, {"AutoFillValue", "TANK1"}, {"AutoFillColumn", "2"}});
  com::Ptr<RecordMatrix> loaded = com::make<RecordMatrix>();
  loaded->SetSite(&site);
  loaded->ReadProperties(bag);
  EXPECT_EQ("/opt/elsewhere", loaded->get_Qorv());
  EXPECT_EQ("TANK1", loaded->get_AutoFillValue());
  // The stored text "2" is read back as a number and kept, though no field list has been loaded
  // yet.
  EXPECT_EQ(2, loaded->auto_fill_column());
  host::PropertyBag written;
  loaded->WriteProperties(written);
  EXPECT_EQ(bag.entries(), written.entries());
  loaded->SetSite(nullptr);

  com::Ptr<RecordMatrix> defaults = com::make<RecordMatrix>();
  defaults->SetSite(&site);
  defaults->ReadProperties(host::PropertyBag());
  // An empty bag leaves Qorv to the environment, so QORV must stay set until this check.
  EXPECT_EQ("/opt/quorvane", defaults->get_Qorv());
  EXPECT_EQ(-1, defaults->auto_fill_column());
  defaults->SetSite(nullptr);
  unsetenv("QORV");
}

TEST_F(RecordMatrixTest, LateBoundCallsReachItsMembersByName) {
  Variant object(control_->dispatch());
  com::call(object, "SetMatrix", Variant(path), matrix(three_rows, 3));
  // GetMatrix is the third member.
  Variant back = com::call(object, static_cast<com::DispId>(3));
  // Upper bound 3 again: three rows and the blank one.
  EXPECT_EQ(3, back.array().ubound(2));
}

}  // namespace
}  // namespace qorvgrid
