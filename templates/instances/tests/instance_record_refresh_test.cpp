// The record of an instance refreshed under its template's duplicate rule, over a database
// server whose answers each case scripts: the calls made and the record the instance's RowIDs
// row names afterwards.
#include <optional>
#include <utility>
#include <vector>

#include "com/create.h"
#include "dialogs/tag_attributes_dialog.h"
#include "instance_services_fixture.h"
#include "interfaces/app_obj_write.h"
#include "interfaces/fields.h"

namespace instancetest {
namespace {

// The row identifiers of the cases by short name: a record path keeps only a braced GUID, so the
// identifiers the server hands out are GUIDs ("{R1}A" stands for the first).
const std::vector<std::pair<std::string, std::string>> row_names{{"{R1}A", "{11111111-AAAA-1111-AAAA-111111111111}A"},
                                                                 {"{r1}a", "{11111111-aaaa-1111-aaaa-111111111111}a"},
                                                                 {"{R2}A", "{22222222-BBBB-2222-BBBB-222222222222}A"},
                                                                 {"{NEW}A", "{33333333-CCCC-3333-CCCC-333333333333}A"}};
// Looks a short name up in the list and falls back to the name itself. An empty name therefore
// comes back empty, which is how a case scripts a search that finds nothing.
std::string row_id(const std::string &name) {
  for (const auto &[short_name, id] : row_names) {
    if (short_name == name) return id;
  }
  return name;
}
// The reverse lookup, used so that logged calls and expected rows read as short names. The
// comparison is case-sensitive, so "{R1}A" and "{r1}a" stay two entries although their GUIDs
// differ only in case. An identifier outside the list is returned whole and shows up as it is in a
// failed expectation.
std::string row_name(const std::string &id) {
  for (const auto &[short_name, guid] : row_names) {
    if (guid == id) return short_name;
  }
  return id;
}

// The database server's record members with the answers a case gives; each call is logged.
class ScriptedWrites final : public com::Object<ScriptedWrites, qv::IAppObjWrite> {
 public:
  std::string WriteRecord(com::Ptr<qv::IRecordPath> &, com::Variant &, com::Variant &, int32_t &tag_write,
                          int32_t &) override {
    // The tag_write value goes into the log because it is what tells a first write from its
    // repetition: "write 0" and then "write 2" in the refused-write test.
    calls.push_back("write " + std::to_string(tag_write));
    if (refusal) {
      // The error is copied before the reset because the reset destroys the stored one. Clearing
      // it first makes the refusal good for one write only, so a repeated write gets a new record.
      const com::Error error = *refusal;
      refusal.reset();
      throw error;
    }
    return row_id("{NEW}A");
  }
  std::string FindRecord(com::Ptr<qv::IRecordPath> &, com::Variant &, com::Variant &fields) override {
    // Logs the fields searched by, but the answer is the scripted one whatever they are.
    calls.push_back("find " + com::CStr(fields));
    return row_id(found);
  }
  std::string UpdateRecord(com::Ptr<qv::IRecordPath> &, std::string &row_id, com::Variant &, com::Variant &, int32_t &,
                           int32_t &) override {
    // The parameter row_id hides the free function of that name here, so both lines use the
    // identifier the server was given. Returning it unchanged means an update keeps the record's
    // row.
    calls.push_back("update " + row_name(row_id));
    return row_id;
  }
  void ReturnRecords(com::Ptr<qv::IRecordPath> &, std::string &, com::Variant &, com::Variant &, std::string &,
                     int32_t &) override {}
  com::Ptr<com::IDispatch> RegisterForEvents(int32_t &) override { return nullptr; }
  bool DeleteRecord(com::Ptr<qv::IRecordPath> &, std::string &row_id) override {
    calls.push_back("delete " + row_name(row_id));
    return false;
  }
  com::Variant RecordExists(com::Ptr<qv::IRecordPath> &, std::string &row_id, com::Ptr<qv::IFields> &fields) override {
    // The fields are handed over only when a record is scripted. Otherwise the caller's pointer is
    // left as it was and the answer is false, which stands for a record that is gone.
    calls.push_back("exists " + row_name(row_id));
    if (record) fields = record;
    return com::Variant(record != nullptr);
  }
  com::Variant FilePath(com::Ptr<qv::IRecordPath> &) override { return com::Variant(std::string()); }
  void UpdatedFile(com::Ptr<qv::IRecordPath> &) override {}
  void DeletedFile(com::Ptr<qv::IRecordPath> &) override {}
  std::string get_Qorv() override { return ""; }
  // Logged although no case expects it, so an assignment made during a refresh would break the
  // comparison of the calls.
  void put_Qorv(const std::string &) override { calls.push_back("qorv"); }
  com::Variant ReturnRecordFields(com::Ptr<qv::IRecordPath> &, std::string &) override { return com::Variant(); }
  void MoveRecord(com::Ptr<qv::IRecordPath> &, std::string &row_id, com::Variant &) override {
    calls.push_back("move " + row_name(row_id));
  }

  // The record RecordExists hands out; null means it no longer exists.
  com::Ptr<qv::IFields> record;
  // The short name of the row FindRecord answers with, empty for no match.
  std::string found;
  // An error for the next WriteRecord only; it is empty again once thrown.
  std::optional<com::Error> refusal;
  std::vector<std::string> calls;
};

// Puts the scripted server behind the real instance services and gives the tank template a record
// definition. Tests then set the rule, the stored record and the RowIDs rows, call refresh() and
// read the logged calls and the row left behind.
class RecordRefresh : public InstanceServicesTest {
 protected:
  RecordRefresh() {
    server_->CDBServer = writes_;
    // The instance's key value has a small letter, which the table keeps in capitals.
    tank_template_->get_Properties()->Add("TablePath", "ALARM/SHARED/ALMGRP");
    // Instance 1 generates GROUP=g1, so a stored "g1" counts as equal, "g9" as changed, and "G1"
    // differs only by its capital.
    tank_template_->get_Properties()->Add("RecordFieldValues", "GROUP=g{InstanceNumber}");
    tank_template_->get_Properties()->Add("RecordFieldAttributes", "");
    tank_template_->get_Properties()->Add("DuplicateRecordFields", "GROUP");
    tank_template_->get_Properties()->Add("DuplicateRecordAction", "0");
    tank_->AddTable("", "ALARM/SHARED/ALMGRP", "");
  }
  // Changes the property the constructor added, so it relies on that Add having been made.
  void rule(int32_t action) const {
    tank_template_->get_Properties()
        ->get_Item(com::Variant("DuplicateRecordAction"))
        ->put_Value(std::to_string(action));
  }
  // The record as the server hands it out: its GROUP field, kept in upper case when flags say
  // "u".
  void stored_record(const std::string &group, const std::string &flags = "") const {
    writes_->record = com::create<qv::IFields>("QorvCDBObjects.cFields");
    writes_->record->Add("GROUP", group, "CHAR", "8", "", "", "", "", "", flags, "", "", "", "Group", 60);
  }
  // Records that instance 1 of the given object generated {R1}A. Called for two objects, it makes
  // both hold the same record, which is the shared situation of the cases.
  void generated_by(const std::string &instance) const {
    sql("INSERT INTO RowIDs VALUES ('" + instance + "', 1, 'ALMGRP', '" + row_id("{R1}A") +
        "', 'ALARM/SHARED/ALMGRP')");
  }
  // Reads the tank instance's rows only, so the row of a second object sharing the record does not
  // appear in the result.
  Rows record_named() const {
    Rows named = rows(database(), "SELECT RowID FROM RowIDs WHERE InstanceID = '{TANK-INSTANCE}'");
    for (std::string &id : named) id = row_name(id);
    return named;
  }
  // The flag starts as false, so a true result can only come from the server having set it.
  bool refresh() const {
    bool succeeded = false;
    server_->RefreshInstanceRecord(tank_, succeeded);
    return succeeded;
  }

  com::Ptr<ScriptedWrites> writes_ = com::make<ScriptedWrites>();
};

// One row of the table below: the rule and server answers to set up, then the calls in their exact
// order, the record named and whether a deletion is queued.
struct RefreshCase {
  const char *what;
  int32_t rule;
  const char *stored;  // the record's GROUP ("" for a record that is gone), or "none" for no RowIDs row
  const char *flags;
  const char *found;
  // True when a second object's row names {R1}A as well, which decides whether the old record may
  // be deleted or rewritten.
  bool shared;
  std::vector<std::string> calls;
  const char *named;  // the record RowIDs names afterwards, "" for none
  bool queued;
};

// With a stored "g9" against the generated "g1", the server is searched by GROUP. If nothing is
// found, {R1}A is updated, or a new record is written when it is shared. If {R2}A is found, the
// instance takes that one. With "G1" the search is made too, but it returns the instance's own
// record, even spelled "{r1}a", and the record then counts as equal.
TEST_F(RecordRefresh, TheRuleAndTheStoredRecordDecideWhichRecordTheInstanceKeeps) {
  const RefreshCase cases[] = {
      {"no generated record: nothing is asked", 2, "none", "", "", false, {}, "", false},
      {"gone, rule 0: a new one", 0, "", "", "{R2}A", false, {"exists {R1}A", "write 0"}, "{NEW}A", false},
      {"gone, rule 1 without a match: a new one", 1, "", "", "", false, {"exists {R1}A", "find GROUP", "write 0"},
       "{NEW}A", false},
      {"gone, rule 2 without a match: a new one", 2, "", "", "", false, {"exists {R1}A", "find GROUP", "write 0"},
       "{NEW}A", false},
      {"gone, rule 1 with a match: adopted", 1, "", "", "{R2}A", false, {"exists {R1}A", "find GROUP"}, "{R2}A", false},
      {"gone, rule 2 with a match: adopted and updated", 2, "", "", "{R2}A", false,
       {"exists {R1}A", "find GROUP", "update {R2}A"}, "{R2}A", false},
      {"there, rule 0: updated in place", 0, "x", "", "{R2}A", false, {"exists {R1}A", "update {R1}A"}, "{R1}A", false},
      {"equal, rule 2: updated in place", 2, "g1", "", "", false, {"exists {R1}A", "update {R1}A"}, "{R1}A", false},
      {"equal, rule 1: moved only", 1, "g1", "", "", false, {"exists {R1}A", "move {R1}A"}, "{R1}A", false},
      {"changed, nothing found: updated in place", 2, "g9", "", "", false,
       {"exists {R1}A", "find GROUP", "update {R1}A"}, "{R1}A", false},
      {"changed, nothing found, shared: a new one", 2, "g9", "", "", true, {"exists {R1}A", "find GROUP", "write 0"},
       "{NEW}A", false},
      {"changed, another found: adopted, the old one deleted and queued", 1, "g9", "", "{R2}A", false,
       {"exists {R1}A", "find GROUP", "delete {R1}A"}, "{R2}A", true},
      // Owners are asked before the instance's row names the other record: afterwards only the
      // second object would hold the old one.
      {"changed, another found, shared: adopted, the old one kept", 2, "g9", "", "{R2}A", true,
       {"exists {R1}A", "find GROUP"}, "{R2}A", false},
      {"its own record found by the capitals: equal, updated", 2, "G1", "u", "{r1}a", false,
       {"exists {R1}A", "find GROUP", "update {R1}A"}, "{R1}A", false},
      {"its own record found by the capitals: equal, moved", 1, "G1", "u", "{R1}A", false,
       {"exists {R1}A", "find GROUP", "move {R1}A"}, "{R1}A", false},
  };
  for (const RefreshCase &c : cases) {
    // All cases run on one fixture, so the rows, the queue, the log and the scripted answers are
    // reset first. The case that queues a deletion would otherwise be counted in the ones after
    // it.
    sql("DELETE FROM RowIDs");
    server_->ClearRecordDeleteQueue();
    writes_->calls.clear();
    writes_->record = nullptr;
    writes_->found = c.found;
    rule(c.rule);
    // "none" leaves the table without a row for the instance, while an empty string adds the row
    // but scripts no record, so the two have to be told apart here and below.
    if (std::string(c.stored) != "none") generated_by(tank_instance);
    if (c.shared) generated_by("{OTHER}");
    if (*c.stored != '\0' && std::string(c.stored) != "none") stored_record(c.stored, c.flags);
    EXPECT_TRUE(refresh()) << c.what;
    EXPECT_EQ(writes_->calls, c.calls) << c.what;
    // An empty name expects no row at all, not a row with an empty RowID.
    EXPECT_EQ(record_named(), *c.named ? Rows{c.named} : Rows{}) << c.what;
    EXPECT_EQ(server_->RecordDeleteQueue->get_Count(), c.queued ? 1 : 0) << c.what;
  }
}

// Answers the tag attribute dialog with Change and rules 3, for this write only.
struct ChangingTags final : templatelib::TagAttributesDialog {
  void SetTagDefinition(const std::string &, const std::string &) override {}
  void ShowModal() override {}
  com::Variant get_ButtonPushed() const override { return com::Variant(int16_t{2}); }
  com::Variant get_AttributeModRules() const override { return com::Variant(3); }
  // Keeps the answer to the one write, which is why TagEdit is expected to be 0 after the refresh.
  bool get_ApplyToAll() const override { return false; }
};

// No record is scripted, so the existence check answers false, and rule 0 from the constructor
// leads straight to a write. The first refusal is settled by the dialog and the write repeated;
// the second is shown in a message box and ends the refresh.
TEST_F(RecordRefresh, ARefusedWriteIsMadeAgainOnTheHandlersWordOrFailsTheRefresh) {
  ChangingTags dialog;
  // The server gets a plain pointer to a local object, so the dialog has to be alive while
  // refresh() runs.
  server_->TagDialog = &dialog;
  generated_by(tank_instance);
  writes_->refusal = com::Error(535, "IAppObjWrite:WriteRecord||Return Value = 0,FldValue=T1,TagDiff=TAGTYPE\tA<>B",
                                "Tag exists with another definition");
  EXPECT_TRUE(refresh());
  EXPECT_EQ(writes_->calls, (std::vector<std::string>{"exists {R1}A", "write 0", "write 2"}));
  EXPECT_EQ(record_named(), Rows{"{NEW}A"});
  EXPECT_EQ(server_->TagEdit, 0);

  // The first half left the row naming {NEW}A. Putting {R1}A back lets the last expectation show
  // that a failed refresh leaves the row alone.
  sql("UPDATE RowIDs SET RowID = '" + row_id("{R1}A") + "'");
  writes_->calls.clear();
  writes_->refusal = com::Error(525, "IAppObjWrite:WriteRecord||Return Value = -4,Msg=out of range", "Invalid value");
  answer({"msgbox 1"});
  EXPECT_FALSE(refresh());
  // A single write is logged: this refusal is not followed by another attempt.
  EXPECT_EQ(writes_->calls, (std::vector<std::string>{"exists {R1}A", "write 0"}));
  EXPECT_EQ(record_named(), Rows{"{R1}A"});
}

}  // namespace
}  // namespace instancetest
