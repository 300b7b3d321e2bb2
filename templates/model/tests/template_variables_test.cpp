// The template variables of an application at the server: listing, storing, finding, the use
// test and deletion, with the announcements a client in another process hears.
#include "error_of.h"
#include "template_store_fixture.h"
#include "templatelib/ao_constants.h"

namespace servertest {
namespace {

// Runs the server's variable members against ClassTVariableDefinitions and checks the objects
// returned, the raw rows and the events logged by a second process. A listener has to be made
// before the write it should hear. Silence cannot be waited for, so a test of a refused write
// follows it with one that succeeds and requires the log to hold that event alone. In the log, 6
// with one argument is a stored variable and 8 with two is a deleted one.
class TemplateVariables : public TemplateStoreTest {
 protected:
  com::Ptr<qv::I_AOTVariables> list() {
    // Leaving the parent out is what makes the server list the application's variables; a parent
    // with a value gives an empty list.
    com::Variant no_parent = com::Variant::missing();
    return server_->ReturnTVariables(app_, no_parent);
  }
  static std::vector<std::string> names(const com::Ptr<qv::I_AOTVariables> &variables) {
    std::vector<std::string> found;
    for (int32_t i = 1; i <= variables->get_Count(); ++i) found.push_back(variables->get_Item(com::Variant(i))->get_Name());
    return found;
  }
  // Insertion order tells an overwrite from an insert: an overwritten row keeps its place, a new
  // one comes last.
  Rows stored() const {
    return rows(database(), "SELECT ID, TVariableName, TVariableValue, DataSource, Presentation, Description "
                            "FROM ClassTVariableDefinitions ORDER BY rowid");
  }
  // The settings and description are the same for each call, so rows made here differ only in ID,
  // name and value. The result is null when the write fails.
  com::Ptr<qv::I_AOTVariable> add(const std::string &id, const std::string &name, const std::string &value = "v") {
    return server_->AddTVariableToDatabase(app_, id, name, value, data_source(1), presentation(0, "Speed?"), "d");
  }
};

TEST_F(TemplateVariables, TheListIsInNameOrderOfAnyCaseWithNullTextsEmptyAndEachNameOnce) {
  variable_row("{G}", "gamma", "3");
  variable_row("{A}", "alpha", "NULL", "", "NULL");
  variable_row("{B}", "Beta", "2", data_source(1), "second");
  // Of two rows with one name the list keeps the row inserted first, so {B2} must not show up and
  // Beta must have the ID {B}.
  variable_row("{B2}", "Beta", "another row of the name");
  com::Ptr<qv::I_AOTVariables> variables = list();
  EXPECT_EQ((std::vector<std::string>{"alpha", "Beta", "gamma"}), names(variables));
  // An item is found by its ID text or by its position from 1; both are used here, with position 2
  // being Beta in name order.
  com::Ptr<qv::I_AOTVariable> alpha = variables->get_Item(com::Variant("{A}"));
  ASSERT_TRUE(alpha);
  EXPECT_EQ("", alpha->get_Value());
  EXPECT_EQ("", alpha->get_Description());
  EXPECT_EQ(app_, alpha->get_Qvapp());
  com::Ptr<qv::I_AOTVariable> beta = variables->get_Item(com::Variant(2));
  EXPECT_EQ("{B}", beta->get_ID());
  EXPECT_EQ(1, beta->get_VariableDataSource());
  EXPECT_EQ("second", beta->get_Description());
}

TEST_F(TemplateVariables, ARowWhoseSettingsDoNotReadIsListedWithANewVariablesSettings) {
  variable_row("{A}", "a", "1", data_source(1));
  variable_row("{B}", "b", "2", "no settings text");
  com::Ptr<qv::I_AOTVariables> variables = list();
  ASSERT_EQ(2, variables->get_Count());
  EXPECT_EQ(1, variables->get_Item(com::Variant("{A}"))->get_VariableDataSource());
  // Text that cannot be read falls back to data source 0 for this variable alone; its value is
  // still taken from the row, and {A} keeps its own source.
  EXPECT_EQ(0, variables->get_Item(com::Variant("{B}"))->get_VariableDataSource());
  EXPECT_EQ("2", variables->get_Item(com::Variant("{B}"))->get_Value());
}

TEST_F(TemplateVariables, AParentIDShowsItsMessageAndListsNothing) {
  variable_row("{A}", "a");
  com::Variant parent("{P}");
  EXPECT_EQ(0, server_->ReturnTVariables(app_, parent)->get_Count());
  EXPECT_EQ(1u, asked("msgbox \"ParentID Required\" style=0"));
  // With a parent given, even a directory that does not exist leads to an empty list and not to an
  // error.
  EXPECT_EQ(0, server_->ReturnTVariables(dir_ / "nowhere", parent)->get_Count());
}

TEST_F(TemplateVariables, StoringInsertsUnderANewOrTheGivenIDOrOverwritesAndAnnouncesEachOnce) {
  com::Variant peer = listener();
  // An ID of blanks counts as none, so the server makes one: 36 characters of a GUID and two
  // braces, 38 in all.
  com::Ptr<qv::I_AOTVariable> made = add("   ", "Speed");
  ASSERT_TRUE(made);
  const std::string id = made->get_ID();
  EXPECT_EQ(38u, id.size());
  EXPECT_EQ(app_, made->get_Qvapp());
  EXPECT_EQ(1, made->get_VariableDataSource());
  EXPECT_EQ(0, made->get_VariablePromptPresentation());
  EXPECT_EQ("Speed?", made->get_Presentation()->get_PromptText());
  ASSERT_TRUE(add("{GIVEN}", "Level"));
  // An ID that has a row overwrites it as a whole: the empty settings replace the earlier texts
  // instead of leaving them.
  ASSERT_TRUE(server_->AddTVariableToDatabase(app_, id, "Rate", "9", "", "", "new"));
  EXPECT_EQ((Rows{id + "|Rate|9|||new", "{GIVEN}|Level|v|" + data_source(1) + "|" + presentation(0, "Speed?") + "|d"}),
            stored());
  // An overwrite is announced just like an insert, under the new name.
  EXPECT_EQ("6(1):<Speed>\n6(1):<Level>\n6(1):<Rate>\n", heard(peer, 3));
}

TEST_F(TemplateVariables, AFailedWriteGivesNothingAndIsNotAnnounced) {
  com::Variant peer = listener();
  variable_row("{OLD}", "Old", "1");
  refuse_writes("ClassTVariableDefinitions");
  // The three calls cover a new ID, an overwrite and a given ID without a row; each has to give
  // null and no event.
  EXPECT_FALSE(add("", "New"));
  EXPECT_FALSE(add("{OLD}", "Renamed"));
  EXPECT_FALSE(add("{ABSENT}", "New"));
  EXPECT_EQ((Rows{"{OLD}|Old|1|||NULL"}), stored());
  // Lifting the refusal of inserts is enough for the next call, which adds a row. Its event must
  // be the only one in the log, which shows that the three failures were silent.
  sql("DROP TRIGGER refuse_INSERT");
  ASSERT_TRUE(add("", "Later"));
  EXPECT_EQ("6(1):<Later>\n", heard(peer, 1));
}

TEST_F(TemplateVariables, FindingLooksUpByIDAloneOrForAnIDOfBlanksByNameInAnyCase) {
  variable_row("{A}", "Alpha", "1", data_source(1), "first");
  variable_row("{B}", "Beta", "2");
  // The name belongs to another row on purpose: when an ID is given it decides alone.
  com::Ptr<qv::I_AOTVariable> found = server_->FindTVariable(app_, "{A}", "Beta");
  ASSERT_TRUE(found);
  EXPECT_EQ("Alpha", found->get_Name());
  EXPECT_EQ("1", found->get_Value());
  EXPECT_EQ("first", found->get_Description());
  EXPECT_EQ(1, found->get_VariableDataSource());
  EXPECT_EQ(app_, found->get_Qvapp());
  EXPECT_EQ("{B}", server_->FindTVariable(app_, "  ", "BETA")->get_ID());
  // An unknown ID does not fall back to the name, although Beta exists.
  EXPECT_FALSE(server_->FindTVariable(app_, "{C}", "Beta"));
  EXPECT_FALSE(server_->FindTVariable(app_, "", "Gamma"));
}

TEST_F(TemplateVariables, AVariableIsUsedWhileATemplateCrossReferencesIt) {
  variable_row("{A}", "Alpha");
  variable_row("{B}", "Beta");
  sql("INSERT INTO ClassTVariablesXREF VALUES ('{T}', '{B}')");
  EXPECT_FALSE(server_->TVarUsed(app_, "{A}", ""));
  // IDs compare without regard to case, as names do.
  EXPECT_TRUE(server_->TVarUsed(app_, "{b}", ""));
  EXPECT_TRUE(server_->TVarUsed(app_, "", "beta"));
  EXPECT_FALSE(server_->TVarUsed(app_, "", "Alpha"));
  // Beta is in use, but the ID that matches no row settles the answer and the name is not tried.
  EXPECT_FALSE(server_->TVarUsed(app_, "{B}x", "Beta"));
}

TEST_F(TemplateVariables, BuiltInUsedAndUnknownVariablesAreNotDeletedNorAnnounced) {
  com::Variant peer = listener();
  variable_row(templatelib::instance_number_variable_id, "InstanceNumber");
  variable_row(templatelib::long_instance_number_variable_id, "LongInstanceNumber");
  variable_row("{U}", "Used");
  sql("INSERT INTO ClassTVariablesXREF VALUES ('{T}', '{U}')");
  const Rows before = stored();
  struct Case {
    std::string id, name;
  };
  // The built-in variables are refused by ID, by an ID with a contradicting name, and by name in
  // any case. Then come a variable in use, by ID and by name, and a name without a row.
  for (const Case &c : {Case{templatelib::long_instance_number_variable_id, ""},
                        Case{templatelib::instance_number_variable_id, "Other"}, Case{"", "LongInstanceNumber"},
                        Case{"", "instancenumber"}, Case{"{U}", ""}, Case{"", "used"}, Case{"", "Unknown"}}) {
    SCOPED_TRACE(c.id + c.name);
    EXPECT_FALSE(server_->DeleteTVar(app_, c.id, c.name));
  }
  EXPECT_EQ(before, stored());
  variable_row("{F}", "Free");
  EXPECT_TRUE(server_->DeleteTVar(app_, "{F}", ""));
  // The log holds the application and the ID of the one deletion, so none of the seven refusals
  // above was announced.
  EXPECT_EQ("8(2):" + app_ + ",{F}\n", heard(peer, 1));
  EXPECT_EQ(before, stored());
}

TEST_F(TemplateVariables, ADeleteByNameRemovesEveryRowOfTheNameAndAnnouncesTheFirstID) {
  com::Variant peer = listener();
  variable_row("{D1}", "Dup");
  variable_row("{D2}", "dup");
  variable_row("{K}", "Kept");
  // The name matches Dup and dup alike and both rows go, but there is one event, with the ID of
  // the row inserted first. A listener that tracks IDs does not hear of {D2}.
  EXPECT_TRUE(server_->DeleteTVar(app_, "", "DUP"));
  EXPECT_EQ((Rows{"{K}|Kept|NULL|||NULL"}), stored());
  EXPECT_EQ("8(2):" + app_ + ",{D1}\n", heard(peer, 1));
  // With no row left to remove the answer is False.
  EXPECT_FALSE(server_->DeleteTVar(app_, "", "Dup"));
}

TEST_F(TemplateVariables, AVariableUpdatesAndDeletesItselfThroughTheRealServerGivenOrMadeByProgID) {
  com::Variant server = com::CreateObject("TemplateLib.AOObjectServer");
  com::Variant variable = com::CreateObject("TemplateLib.AOTVariable");
  com::let(variable, "VariableDataSource", 0);  // gives it the settings' property list
  com::let(variable, "Name", "Flow");
  com::let(variable, "Qvapp", app_);
  com::let(variable, "Value", "12");
  // The variable has no ID yet; storing it also puts the new ID into the object, and the next
  // Update depends on that to hit the same row.
  com::call(variable, "Update", server);
  const std::string id = com::CStr(com::get(variable, "ID"));
  EXPECT_EQ(38u, id.size());
  EXPECT_EQ("Flow", server_->FindTVariable(app_, id, "")->get_Name());
  com::let(variable, "Name", "Flux");
  // Without a server argument the call still reaches the stored row: one row remains, renamed from
  // Flow to Flux.
  com::call(variable, "Update");
  EXPECT_EQ((Rows{"Flux"}), rows(database(), "SELECT TVariableName FROM ClassTVariableDefinitions"));

  sql("INSERT INTO ClassTVariablesXREF VALUES ('{T}', '" + id + "')");
  // A deletion the server refuses becomes error 999, and the object loses its ID all the same. The
  // ID has to be put back before the second Delete can find the row.
  EXPECT_EQ(999, error_of([&] { com::call(variable, "Delete"); }));
  EXPECT_EQ("", com::CStr(com::get(variable, "ID")));
  sql("DELETE FROM ClassTVariablesXREF");
  com::let(variable, "ID", id);
  com::call(variable, "Delete", server);
  EXPECT_TRUE(rows(database(), "SELECT ID FROM ClassTVariableDefinitions").empty());
}

TEST_F(TemplateVariables, TheMembersAnswerLateBoundWithTheirOptionalArgumentsLeftOut) {
  com::Variant server = com::CreateObject("TemplateLib.AOObjectServer");
  sql("INSERT INTO ClassDefinitions (ID, ObjectName, ObjectType) VALUES ('{P1}', 'Pump', 2)");
  variable_row("{A}", "Alpha");
  EXPECT_EQ("Pump", com::CStr(com::get(com::call(server, "GetAOObject", app_, "{P1}"), "ClassName")));
  // An empty ID makes the server search by name, in any case.
  EXPECT_EQ("{P1}", com::CStr(com::get(com::call(server, "GetAOObject", app_, "", "pump"), "ID")));
  EXPECT_EQ(1, com::CLng(com::get(com::call(server, "ReturnTVariables", app_), "Count")));
  EXPECT_EQ("Alpha", com::CStr(com::get(com::call(server, "FindTVariable", app_, "{A}"), "Name")));
  EXPECT_FALSE(com::CBool(com::call(server, "TVarUsed", app_, "{A}")));
  EXPECT_EQ(0, com::CLng(com::get(com::call(server, "ReturnApplicationConstants", app_), "Count")));
  EXPECT_TRUE(com::CBool(com::call(server, "DeleteTVar", app_, "", "Alpha")));
}

}  // namespace
}  // namespace servertest
