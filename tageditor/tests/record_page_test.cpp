// A record page on PAGETEST.AC of the sample copy: the transfer between its fields and the
// page's controls by display type, and the row operations for one tag element.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/events.h"
#include "interfaces/tag_editor.h"
#include "pages/CQVTagPage.h"
#include "pages/tag_element.h"
#include "tables/definition_search.h"
#include "tables/table_helpers.h"
#include "record_page_fixture.h"

namespace tageditor::testing {
namespace {

TEST_F(RecordPage, KeyFieldsTravelAsTheirLabels) {
  // The ALMTYP combo needs its lines before a value can select one of them.
  page_->FillKeyCombos(rows_);
  QVCFG_FLD *enable = field("ENABLE"), *mode = field("MODE"), *alarm = field("ALMTYP");
  struct Case {
    QVCFG_FLD *field;
    int16_t before;
    const char *value;
    int32_t control;
    int16_t after;
  };
  // An empty value unchecks the box and picks the first radio. MAYBE is not a known value, so a
  // box that was checked stays checked. OFF is tried twice, once to see 307 on and once to see
  // that 305 goes from 1 to 0.
  const Case cases[] = {
      {enable, 1, "", 303, 0},      {enable, 0, "ON", 303, 1}, {enable, 1, "MAYBE", 303, 1},
      {mode, 0, "", 305, 1},        {mode, 1, "OFF", 307, 1},  {mode, 1, "OFF", 305, 0},
  };
  for (const Case &c : cases) {
    page_->CheckDlgButton(c.control, c.before);
    page_->SetControlFromField(c.field, c.value);
    EXPECT_EQ(c.after, page_->IsDlgButtonChecked(c.control)) << qvCfgFld_get_name(c.field) << " " << c.value;
  }
  // Each round trip goes from value to control to field. The field must get back OFF as it was
  // given, not the radio's caption Off.
  page_->SetControlFromField(mode, "OFF");
  page_->SetFieldFromControl(mode);
  EXPECT_EQ("OFF", FieldValue(mode));
  page_->SetControlFromField(enable, "ON");
  page_->SetFieldFromControl(enable);
  EXPECT_EQ("ON", FieldValue(enable));

  page_->SetControlFromField(alarm, "HI");
  // The 2 is the item data of the selected line, which need not be the line's position.
  EXPECT_EQ(2, page_->GetItemData(304, page_->GetCurSel(304)));
  page_->SetFieldFromControl(alarm);
  EXPECT_EQ("HI", FieldValue(alarm));
  EXPECT_EQ("HI", page_->GetControlText(alarm));

  // No control is set for TAGNAME in this test: its text comes from the bound element. GRPNAM
  // gives no value at all, which differs from an empty text.
  EXPECT_EQ("MOTOR[1]", page_->GetControlText(field("TAGNAME")));
  EXPECT_EQ(std::nullopt, page_->GetControlText(field("GRPNAM")));
  // A text of 120 characters has to come back whole, so reading through a shorter fixed buffer
  // would fail here.
  const std::string wide(120, 'w');
  page_->SetDlgItemText(309, wide);
  EXPECT_EQ(wide, page_->GetControlText(field("WIDE")));
}

// A valid list's combo carries the value as item data and shows its comment: the value selects
// the line and is what the field gets back.
TEST_F(RecordPage, AValidListsComboSelectsAndStoresTheValue) {
  QVCFG_FLD *unit = field("UNIT");
  for (auto [comment, value] : {std::pair{"Kilograms", "KG"}, {"Pounds", "LB"}, {"Tonnes", "T"}}) {
    // AddString returns the new line's position, which is where the value is attached: Kilograms
    // at 0, Pounds at 1, Tonnes at 2.
    page_->SetItemDataText(312, page_->AddString(312, comment), value);
  }
  page_->SetControlFromField(unit, "LB");
  EXPECT_EQ(1, page_->GetCurSel(312));
  // A value that no line carries leaves the selection where it was, on Pounds.
  page_->SetControlFromField(unit, "NOSUCH");
  EXPECT_EQ(1, page_->GetCurSel(312));
  page_->SetCurSel(312, 2);
  page_->SetFieldFromControl(unit);
  EXPECT_EQ("T", FieldValue(unit));
  EXPECT_EQ("T", page_->GetControlText(unit));
}

// Leaving a modified page offers to save it: Yes saves through the sheet, No does not, and the
// page is unmodified after either.
TEST_F(RecordPage, LeavingAModifiedPageOffersToSaveIt) {
  // The save goes by way of the sheet, which has to know its active page to reach the counter in
  // RowPage.
  sheet_->set_active_page(page_.get());
  // The answers are used up in order: 6 is Yes for OnKillActive, 7 is No for OnReset.
  environment_.write_script({"msgbox 6", "msgbox 7"});
  page_->SetModified(true);
  EXPECT_TRUE(page_->OnKillActive());
  EXPECT_EQ(1, page_->saves);
  EXPECT_FALSE(page_->IsModified());
  page_->SetModified(true);
  // OnReset asks the same question as OnKillActive; the count stays at 1 because the answer is No.
  page_->OnReset();
  EXPECT_EQ(1, page_->saves);
  EXPECT_FALSE(page_->IsModified());
  const std::string box = "msgbox \"There are unsaved changes.\\n Do you want to save them?\" style=4 title=\"Tag Editor\"";
  // Unmodified, the page leaves without a question.
  EXPECT_TRUE(page_->OnKillActive());
  const std::string log = environment_.log();
  // If the first search finds nothing, adding one wraps to zero and the second search finds
  // nothing either, so checking the second position covers both boxes. The search after that looks
  // for a third box of whatever text.
  const size_t first = log.find(box), second = log.find(box, first + 1);
  EXPECT_NE(std::string::npos, second) << log;
  EXPECT_EQ(std::string::npos, log.find("msgbox", second + 1)) << log;
}

TEST_F(RecordPage, SelectCombosListTheSheetsDomainOnly) {
  page_->FillSelectCombos(ac_, rows_);
  // GAMMA belongs to USER and the sheet to SHARED, so two of the three header rows remain.
  ASSERT_EQ(2, page_->GetCount(296));
  EXPECT_EQ("ALPHA", page_->GetLBText(296, 0));
  EXPECT_EQ("BETA", page_->GetLBText(296, 1));
  EXPECT_EQ(0, page_->GetCurSel(296));

  // A domain's quotes stay inside the filter's constant: no row matches, and no filter fails.
  for (const char *domain : {"A\"B", "A\"B'C"}) {
    // The list is emptied before each fill, so a count of zero means that this fill added nothing.
    page_->ResetContent(296);
    sheet_->SetDomain(domain);
    page_->FillSelectCombos(ac_, rows_);
    EXPECT_EQ(0, page_->GetCount(296)) << domain;
  }
  // A domain holding a double quote is put between single quotes. One holding both kinds can be
  // put between neither, so there is no filter for it.
  EXPECT_EQ("DOMAIN=='A\"B'", DomainFilter("A\"B"));
  EXPECT_EQ(std::nullopt, DomainFilter("A\"B'C"));
}

// The steps build on one another: each starts from the rows, controls and element that the one
// before left, so they can't be reordered or split without setting that state up again.
TEST_F(RecordPage, RowOperationsForOneElement) {
  Fill("ALPHA", "first", "5");
  ASSERT_TRUE(Insert("ALPHA"));
  EXPECT_EQ(save_written, page_->save_status());
  ASSERT_EQ(2u, page_->record_path_parts().size());
  EXPECT_EQ("\\PTHDR!$Row=" + HeaderRowId("ALPHA"), page_->record_path_parts()[0]);
  // The new row's id isn't known beforehand, so only the prefix is compared, and the length shows
  // that an id follows it.
  EXPECT_EQ(0u, page_->record_path_parts()[1].find("\\PTROWS!$Row="));
  EXPECT_GT(page_->record_path_parts()[1].size(), std::string("\\PTROWS!$Row=").size());

  tag_element().subscript = "[2]";
  // Without this call after the subscript changes, the shared reference would still be that of
  // MOTOR[1].
  BuildTagRef();
  Fill("ALPHA", "second", "6");
  ASSERT_TRUE(Insert("ALPHA"));
  EXPECT_EQ((std::vector<std::string>{"ALPHA MOTOR[1] first 5", "ALPHA MOTOR[2] second 6"}), Rows());

  tag_element().subscript = "[1]";
  BuildTagRef();
  // The control still holds "second" from the last Fill. It is emptied so that "first" can only
  // have come from the row that was found.
  page_->SetDlgItemText(302, "");
  page_->FindRecordForTag(header_, "PTROWS");
  EXPECT_TRUE(page_->has_record());
  EXPECT_EQ("first", page_->GetDlgItemText(302));
  EXPECT_EQ("ALPHA", page_->GetLBText(296, page_->GetCurSel(296)));

  page_->SetDlgItemText(302, "changed");
  page_->ClearRecordPath();
  // True means the update was dealt with here and no insert is wanted; whether it was written is
  // told by save_status.
  EXPECT_TRUE(page_->UpdateRecordForTag(header_, "PTROWS"));
  EXPECT_EQ(save_written, page_->save_status());
  EXPECT_EQ(2u, page_->record_path_parts().size());

  // Another group with a limit out of range: the library would refuse the replacement, so the
  // old row stays and no insert follows.
  environment_.write_script({"msgbox 1"});
  page_->SetCurSel(296, 1);
  page_->SetDlgItemText(308, "500");
  // The result is true even though the save failed. Were it false, the page would go on to insert
  // a row beside the one that stayed.
  EXPECT_TRUE(page_->UpdateRecordForTag(header_, "PTROWS"));
  EXPECT_EQ(save_failed, page_->save_status());
  EXPECT_NE(std::string::npos, environment_.log().find("msgbox \"LIMIT : ")) << environment_.log();
  EXPECT_EQ("ALPHA MOTOR[1] changed 5", Rows()[0]);

  // Another group: the row goes, the page inserts it under the new group.
  page_->SetDlgItemText(308, "7");
  // False tells the caller that the old row is gone and that it must insert the new one; until
  // Insert runs, the element has no row.
  EXPECT_FALSE(page_->UpdateRecordForTag(header_, "PTROWS"));
  ASSERT_TRUE(Insert("BETA"));
  EXPECT_EQ(save_written, page_->save_status());
  // MOTOR[2] now comes first because the rows are listed by header, ALPHA before BETA.
  EXPECT_EQ((std::vector<std::string>{"ALPHA MOTOR[2] second 6", "BETA MOTOR[1] changed 7"}), Rows());

  std::string row_id;
  page_->ClearRecordPath();
  // The table name is given in lower case here and must be found all the same.
  EXPECT_TRUE(page_->DeleteRecordForTag(header_, "ptrows", row_id));
  EXPECT_EQ(save_deleted, page_->save_status());
  EXPECT_FALSE(row_id.empty());
  // The path ends at the header table without a row id, as there is no row left to name.
  EXPECT_EQ(std::vector<std::string>{"\\PTHDR"}, page_->record_path_parts());
  EXPECT_EQ("", page_->GetDlgItemText(302));
  EXPECT_EQ(std::vector<std::string>{"ALPHA MOTOR[2] second 6"}, Rows());
}

TEST_F(RecordPage, AnInsertRefusedByValidationWritesNothing) {
  Fill("ALPHA", "x", "abc");
  // Insert returns true although nothing is written, so a caller has to look at save_status to
  // learn of the refusal. Here the limit "abc" is what fails.
  ASSERT_TRUE(Insert("ALPHA"));
  EXPECT_EQ(save_failed, page_->save_status());
  EXPECT_NE(std::string::npos, environment_.log().find("msgbox \"Validation Error:\\n\\nField: LIMIT\\nMessage: "))
      << environment_.log();
  EXPECT_TRUE(Rows().empty());
}

TEST_F(RecordPage, ANumberInATagnumFieldIsTheDefaultValueOfAMemberTag) {
  OpenTables();
  TagElement &element = tag_element();
  element.name = "TANK";
  element.subscript = "[1]";
  BuildTagRef();
  QVCFG_CDB *limits = nullptr;
  FindHeaderTable(ac_, "PTLIMIT", &limits);
  QVCFG_FLD *limit = nullptr;
  ASSERT_EQ(0, qvCfgCDB_find_fld(limits, "LIMTAG", &limit));
  // The number does not go into the field. It becomes the default value of the tag TANK.LIM, and
  // the field stores that tag's name with the element's subscript after the base name:
  // TANK[1].LIM.
  page_->SetDlgItemText(310, "12.5");
  page_->SetFieldFromControl(limit);
  EXPECT_EQ("TANK[1].LIM", FieldValue(limit));
  EXPECT_EQ("FLOAT", page_->GetTagAttr("TANK.LIM", QVCFGTAG_ATTR_TYPE));
  EXPECT_EQ("BOTH", page_->GetTagAttr("TANK.LIM", QVCFGTAG_ATTR_PERWHEN));
  EXPECT_EQ("12.5", page_->GetTagAttr("TANK.LIM", QVCFGTAG_ATTR_DFLTVAL));
  EXPECT_EQ("", page_->GetTagAttr("TANK.LIM", QVCFGTAG_ATTR_DIMEN));

  // A second number changes the default value of the same tag, and the display text shows the
  // number again instead of the tag name.
  page_->SetDlgItemText(310, "13");
  page_->SetFieldFromControl(limit);
  EXPECT_EQ("13", page_->GetTagAttr("TANK.LIM", QVCFGTAG_ATTR_DFLTVAL));
  EXPECT_EQ("13", page_->TagnumDisplayText(limit));

  // A tag name with a digit is no number: stored as it stands, no tag made.
  page_->SetDlgItemText(310, "LEVEL2");
  page_->SetFieldFromControl(limit);
  EXPECT_EQ("LEVEL2", FieldValue(limit));
  EXPECT_EQ("LEVEL2", page_->TagnumDisplayText(limit));
  // No value means there is no such tag, whereas the empty DIMEN above belongs to a tag that
  // exists.
  EXPECT_EQ(std::nullopt, page_->GetTagAttr("LEVEL2", QVCFGTAG_ATTR_TYPE));

}

// A client that keeps the records: it answers each request with the texts given for it and
// notes the requests and the arrays it was handed.
class RecordClient final : public com::Object<RecordClient, qv::ITagEditorEvents> {
 public:
  // The log gets the code, then a colon and the context if there is one, then a space, as in
  // "9:ID_PTROWS ". The array handed over is copied before an answer replaces it. A put is left
  // unanswered unless a refusal text is set, and that text is the refusal.
  void HostDataRequest(int32_t code, com::Variant &data, const std::string &context) override {
    requests += std::to_string(code) + (context.empty() ? "" : ":" + context) + " ";
    if (data.is_array() && data.array().element_type() == com::VarType::String) handed = data.array().strings();
    if (code == qv::HDC_GET_RECORD) data = com::Variant(com::Array::of_strings(record));
    if (code == qv::HDC_PUT_RECORD && !refusal.empty()) data = com::Variant(refusal);
  }
  std::string requests, refusal;
  std::vector<std::string> record, handed;
};

class ClientRecord : public RecordPage {
 protected:
  // client_ is declared before source_ and so exists when it is connected here. The combos are
  // filled by hand, with ALPHA at 0 and BETA at 1.
  ClientRecord() : source_(editor_->dispatch()) {
    cookie_ = com::advise(source_, qv::ITagEditorEvents::iid, com::Variant(client_->dispatch()));
    page_->FillKeyCombos(rows_);
    page_->AddString(296, "ALPHA");
    page_->AddString(296, "BETA");
  }
  // Runs before the base destructor, so the client is disconnected while the editor's session is
  // still open.
  ~ClientRecord() override { com::unadvise(source_, qv::ITagEditorEvents::iid, cookie_); }

  // The texts of the fields, then of the select fields, by name; empty for the others.
  std::vector<std::string> Record(const std::map<std::string, std::string> &fields, const std::string &group) {
    std::vector<std::string> record;
    for (int32_t index = 0; index < qvCfgCDB_num_fld(rows_); ++index) {
      QVCFG_FLD *each = nullptr;
      qvCfgCDB_nth_fld(rows_, index, &each);
      auto found = fields.find(qvCfgFld_get_name(each));
      record.push_back(found != fields.end() ? found->second : "");
    }
    record.push_back(group);
    // Starts at 1 because the group already fills the first select field's place; the result has
    // one text for each field and each select field.
    for (int32_t index = 1; index < qvCfgCDB_num_selfld(rows_); ++index) record.push_back("");
    return record;
  }

  // Callers index an array with the result, so the name must be that of a PTROWS field.
  size_t FieldPosition(const char *name) {
    for (int32_t index = 0; index < qvCfgCDB_num_fld(rows_); ++index) {
      QVCFG_FLD *each = nullptr;
      qvCfgCDB_nth_fld(rows_, index, &each);
      if (std::string(qvCfgFld_get_name(each)) == name) return static_cast<size_t>(index);
    }
    return SIZE_MAX;
  }

  com::Ptr<RecordClient> client_ = com::make<RecordClient>();
  com::Variant source_;
  int32_t cookie_ = 0;
};

TEST_F(ClientRecord, TheClientsRecordFillsTheControlsAndTheControlsGoBack) {
  client_->record = Record({{"NOTE", "from client"}, {"ENABLE", "ON"}, {"MODE", "OFF"}}, "BETA");
  // The reply's first element is the first field's: a client leaves it empty for no record.
  client_->record[0] = "ALPHA";
  // The record gives ALPHA in its first element but BETA as the select field, and it is BETA that
  // the group combo must show.
  page_->LoadHostRecord(qv::HDC_GET_RECORD, rows_, "ID_PTROWS");
  EXPECT_EQ("13 9:ID_PTROWS ", client_->requests);
  // The page hands over an array already sized for the whole record.
  EXPECT_EQ(Record({}, "").size(), client_->handed.size());
  EXPECT_EQ("from client", page_->GetDlgItemText(302));
  EXPECT_EQ(1, page_->IsDlgButtonChecked(303));
  EXPECT_EQ(1, page_->IsDlgButtonChecked(307));
  EXPECT_EQ("BETA", page_->GetLBText(296, page_->GetCurSel(296)));
  EXPECT_TRUE(page_->has_record());

  client_->record = Record({{"NOTE", "other"}}, "ALPHA");
  // The page has a record by now, so a second load leaves the controls alone even though the
  // client would answer differently.
  page_->LoadHostRecord(qv::HDC_GET_RECORD, rows_, "ID_PTROWS");
  EXPECT_EQ("from client", page_->GetDlgItemText(302));

  // The log is compared whole, so the requests of the loads are dropped before the save.
  client_->requests.clear();
  page_->SaveHostRecordArray(qv::HDC_PUT_RECORD, rows_, "ID_PTROWS");
  EXPECT_EQ("13 16:ID_PTROWS ", client_->requests);
  ASSERT_EQ(Record({}, "").size(), client_->handed.size());
  EXPECT_EQ("MOTOR[1]", client_->handed[FieldPosition("TAGNAME")]);
  EXPECT_EQ("from client", client_->handed[FieldPosition("NOTE")]);
  // The group travels in the select part, at the index just past the last field, while the GRPNAM
  // field itself is sent empty.
  EXPECT_EQ("", client_->handed[FieldPosition("GRPNAM")]);
  EXPECT_EQ("BETA", client_->handed[static_cast<size_t>(qvCfgCDB_num_fld(rows_))]);
  EXPECT_EQ(save_written, page_->save_status());
}

TEST_F(ClientRecord, AClientsRefusalIsShownAndAHostedTagSendsNoSubscript) {
  // For a hosted tag the request 13, which precedes the others in the test above, must not appear:
  // the log holds the put alone.
  sheet_->set_hosted_tag(true);
  client_->refusal = "Row refused";
  page_->SaveHostRecordArray(qv::HDC_PUT_RECORD, rows_, "ID_PTROWS");
  EXPECT_EQ("16:ID_PTROWS ", client_->requests);
  EXPECT_EQ(save_failed, page_->save_status());
  EXPECT_NE(std::string::npos, environment_.log().find("msgbox \"Row refused\" style=0 title=\"ERROR\""))
      << environment_.log();
}

}  // namespace
}  // namespace tageditor::testing
