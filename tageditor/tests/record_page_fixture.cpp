/*
 * Sets up and reads back what the record page tests share: a session on the sample application, a
 * sheet bound to MOTOR[1], a page built from a registered dialog template, and three header rows.
 * The constructor leaves the tables open, and the helpers work on them through the header_ and
 * rows_ pointers. Filling the controls, standing on a header row and inserting go in that order,
 * because the insert takes its values from the page and its parent from the header table's current
 * row. The reading helpers go to the tables and not to the controls, so they show what was really
 * written.
 */
#include "record_page_fixture.h"

#include <gtest/gtest.h>

#include <utility>

#include "pages/tag_element.h"
#include "tables/definition_search.h"
#include "tables/table_helpers.h"

namespace tageditor::testing {
namespace {

void register_rows_template() {
  using forms::ItemKind;
  std::vector<forms::ItemTemplate> items = header_items();
  // Only the first radio carries the group start flag, so 305, 306 and 307 form one group for the
  // MODE field.
  items.insert(items.end(), {
                                {296, ItemKind::drop_down_list, "", 70, 40, 80, 12},
                                {302, ItemKind::edit, "", 70, 56, 120, 12},
                                {303, ItemKind::three_state, "Enabled", 70, 72, 60, 10},
                                {304, ItemKind::drop_down_list, "", 70, 86, 60, 12},
                                {305, ItemKind::radio, "Fast", 70, 102, 40, 10, forms::item_group_start},
                                {306, ItemKind::radio, "Slow", 112, 102, 40, 10},
                                {307, ItemKind::radio, "Off", 154, 102, 40, 10},
                                {308, ItemKind::edit, "", 70, 118, 40, 12},
                                {309, ItemKind::edit, "", 70, 134, 170, 12},
                                {310, ItemKind::edit, "", 70, 150, 80, 12},
                                {311, ItemKind::edit, "", 160, 150, 80, 12},
                                {312, ItemKind::combo, "", 160, 40, 80, 12},
                            });
  forms::register_dialog_template(forms::DialogTemplate{rows_template, "Rows", 252, 180, std::move(items)});
}

}  // namespace

RecordPage::RecordPage() {
  register_rows_template();
  EXPECT_EQ(0, editor_->OpenSession(install(), app()));
  session_ = editor_->session();
  EXPECT_EQ(0, FindAcByFile(session_, "PAGETEST.AC", &ac_));
  sheet_ = std::make_unique<CTagSheet>("Tag Editor", 0, 0);
  sheet_->SetTagObject(*editor_, install(), app(), "MOTOR[1]");
  page_ = std::make_unique<RowPage>(*sheet_);
  // GAMMA is put in another domain than the sheet's, so a list that ignored the domain would show
  // three groups and not two.
  for (auto [group, domain] : {std::pair{"ALPHA", "SHARED"}, {"BETA", "SHARED"}, {"GAMMA", "USER"}})
    InsertHeader(group, domain);
  // Each InsertHeader closes the tables when it ends, so they are opened again here before a test
  // uses header_ or rows_.
  OpenTables();
  // The element is shared state outside the fixture. Assigning a default one first drops whatever
  // an earlier test left in it, and BuildTagRef takes no arguments, so it must run after name and
  // subscript are set.
  TagElement &element = tag_element();
  element = TagElement{};
  element.name = "MOTOR";
  element.subscript = "[1]";
  BuildTagRef();
}

// The page holds on to the sheet it was made with, so it goes first; the tables are closed while
// the session is still open.
RecordPage::~RecordPage() {
  page_.reset();
  sheet_.reset();
  if (ac_ != nullptr) qvCfgAC_close_cdbs(ac_);
  editor_->CloseSession();
}

// May be called with the tables already open: that status is accepted like success. Both table
// pointers are looked up anew on each call.
void RecordPage::OpenTables() {
  int32_t opened = qvCfgAC_open_cdbs(ac_, 1);
  EXPECT_TRUE(opened == 0 || opened == QVCFG_E_ISOPEN) << opened;
  FindHeaderTable(ac_, "PTHDR", &header_);
  EXPECT_EQ(0, FindTableInTree(header_, "PTROWS", &rows_));
}

void RecordPage::InsertHeader(const char *group, const char *domain) {
  OpenTables();
  SetDomainValue(header_, domain);
  SetFieldValue(header_, "GRPNAM", group);
  QVCFG_SELFLD *select = nullptr;
  ASSERT_EQ(0, qvCfgCDB_find_selfld(header_, "GRPNAM", &select));
  // The setter is given a writable buffer, so the constant text is copied into a string that
  // outlives the call.
  std::string text = group;
  qvCfgSel_set_value(select, text.data());
  QVCFG_VALERR *error = nullptr;
  qvCfgValErr_create(&error);
  EXPECT_EQ(0, qvCfgCDB_row_insert(header_, error)) << qvCfgValErr_get_valmsg(error);
  qvCfgValErr_destroy(&error);
  qvCfgAC_close_cdbs(ac_);
}

// Gives null when the name is unknown, since the expectation records a failure without ending the
// test. The lookup is in rows_, which OpenTables must have set.
QVCFG_FLD *RecordPage::field(const char *name) const {
  QVCFG_FLD *found = nullptr;
  EXPECT_EQ(0, qvCfgCDB_find_fld(rows_, name, &found)) << name;
  return found;
}

void RecordPage::Fill(const std::string &group, const std::string &note, const std::string &limit) {
  // Both combos are emptied first, so a second Fill in the same test does not start from the lines
  // of the first.
  page_->ResetContent(296);
  page_->ResetContent(304);
  page_->FillSelectCombos(ac_, rows_);
  OpenTables();
  page_->FillKeyCombos(rows_);
  // A start of -1 makes the search begin at the first line.
  page_->SetCurSel(296, page_->FindStringPrefix(296, -1, group));
  page_->SetDlgItemText(302, note);
  page_->SetControlFromField(field("ENABLE"), "ON");
  page_->SetControlFromField(field("ALMTYP"), "LO");
  page_->SetControlFromField(field("MODE"), "SLOW");
  page_->SetDlgItemText(308, limit);
}

// Walks the header rows of SHARED and, under each, selects the rows anew, ending the inner
// selection before the header moves on. A missing value shows as a question mark, so a row in
// group ALPHA for MOTOR[1] with note first and limit 5 reads "ALPHA MOTOR[1] first 5".
std::vector<std::string> RecordPage::Rows() {
  std::vector<std::string> rows;
  BeginSelection(header_, "SHARED");
  for (int32_t status = qvCfgCDB_select_first(header_); status == 0; status = qvCfgCDB_select_next(header_)) {
    BeginSelection(rows_, "SHARED");
    for (int32_t row = qvCfgCDB_select_first(rows_); row == 0; row = qvCfgCDB_select_next(rows_)) {
      rows.push_back(GetFieldValueCopy(rows_, "GRPNAM").value_or("?") + " " + PtagFieldValue(rows_).value_or("?") +
                     " " + GetFieldValueCopy(rows_, "NOTE").value_or("?") + " " +
                     GetFieldValueCopy(rows_, "LIMIT").value_or("?"));
    }
    qvCfgCDB_select_end(rows_);
  }
  qvCfgCDB_select_end(header_);
  return rows;
}

std::string RecordPage::HeaderRowId(const std::string &group) {
  QVCFG_CDB *table = nullptr;
  std::string id;
  for (int32_t status = OpenTableAndSelect(ac_, "PTHDR", &table, nullptr, "SHARED"); status == 0;
       status = qvCfgCDB_select_next(table)) {
    // The loop goes on after a match so that the selection runs to its end; an unknown group gives
    // an empty string.
    if (GetFieldValueCopy(table, "GRPNAM") == group) id = RowIdOfCurrentRow(table);
  }
  EndSelectionAndResetFilter(table);
  return id;
}

void RecordPage::StandOnHeader(const std::string &group) {
  BeginSelection(header_, "SHARED");
  for (int32_t status = qvCfgCDB_select_first(header_); status == 0; status = qvCfgCDB_select_next(header_)) {
    // Stopping here keeps the table's current row on the group, which the insert that follows
    // depends on; running on would leave it at the end of the selection.
    if (GetFieldValueCopy(header_, "GRPNAM") == group) break;
  }
  qvCfgCDB_select_end(header_);
}

bool RecordPage::Insert(const std::string &group) {
  // With the old path cleared, the parts a test reads afterwards are those of this insert.
  page_->ClearRecordPath();
  StandOnHeader(group);
  return page_->InsertRecordForTag(header_, "PTROWS");
}

}  // namespace tageditor::testing
