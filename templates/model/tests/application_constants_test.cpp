// Application constants: which variables they are, their stored values and how storing one
// is announced.
#include "model/AOTVariable.h"
#include "template_store_fixture.h"

namespace servertest {
namespace {

// constant() builds a variable in memory and writes no row, so a test can hold a value that
// differs from the stored one. all() reads the application's variables without the filter on
// constants, for comparison.
class ApplicationConstants : public TemplateStoreTest {
 protected:
  // A new variable of the constant kind in memory.
  static com::Ptr<qv::I_AOTVariable> constant(const std::string &id, const std::string &name, const std::string &value,
                                              int32_t scope = templatelib::application_scope) {
    auto variable = com::create<qv::I_AOTVariable>("TemplateLib.AOTVariable");
    variable->put_ID(id);
    variable->put_Name(name);
    // The scope goes in before the kind, because setting the kind builds the property list from
    // the settings as they are at that moment.
    variable->get_DataSource()->put_Scope(scope);
    variable->put_VariableDataSource(templatelib::constant_data_source);  // and its property list
    variable->put_Value(value);
    return variable;
  }
  com::Ptr<qv::I_AOTVariables> all() {
    com::Variant no_parent = com::Variant::missing();
    return server_->ReturnTVariables(app_, no_parent);
  }
};

// Both conditions are tested apart: {S} has the constant kind but another scope, {E} is no
// constant at all, and {C} meets both. The first two must leave the result empty.
TEST_F(ApplicationConstants, OnlyVariablesOfTheConstantKindAndTheApplicationsScopeAreConstants) {
  EXPECT_EQ(0, server_->ReturnApplicationConstants(app_)->get_Count());
  // As a variable stores itself: the value in its row and in its settings.
  variable_row("{S}", "System", "stored", data_source(templatelib::constant_data_source, 1, "stored"));
  variable_row("{E}", "Entered", "typed");
  EXPECT_EQ(0, server_->ReturnApplicationConstants(app_)->get_Count());
  // {S} is left out of the constants, yet reading all variables still gives its value.
  EXPECT_EQ("stored", all()->get_Item(com::Variant("{S}"))->get_Value());

  variable_row("{C}", "Plant", "North", data_source(templatelib::constant_data_source, templatelib::application_scope));
  com::Ptr<qv::I_AOTVariables> constants = server_->ReturnApplicationConstants(app_);
  ASSERT_EQ(1, constants->get_Count());
  EXPECT_EQ("North", constants->get_Item(com::Variant(1))->get_Value());
  EXPECT_EQ("North", all()->get_Item(com::Variant("{C}"))->get_Value());
  // A directory without a database gives an empty collection, not a null one, so callers can ask
  // for its count.
  EXPECT_EQ(0, server_->ReturnApplicationConstants(dir_ / "nowhere")->get_Count());
}

// Stores a constant twice and then reads it by each of the server's ways, to show that they agree
// on the row.
TEST_F(ApplicationConstants, AStoredValueIsWhatEveryReaderThenGives) {
  com::Variant peer = listener();
  com::Ptr<qv::I_AOTVariable> plant = constant("{C}", "Plant", "North");
  // No row exists yet, so the answer is the value held in memory.
  EXPECT_EQ("North", server_->GetApplicationConstantValue(plant, app_));
  // Success is told by returning the very variable that was passed in; it also receives the
  // application's directory in Qvapp.
  ASSERT_EQ(plant, server_->SetApplicationConstantValue(plant, app_));
  EXPECT_EQ(app_, plant->get_Qvapp());
  EXPECT_EQ("6(1):<Plant>\n", heard(peer, 1));

  plant->put_Value("South");
  ASSERT_TRUE(server_->SetApplicationConstantValue(plant, app_));
  // A single row after two stores shows that the second one wrote over the row of the same ID.
  EXPECT_EQ((Rows{"{C}|Plant|South"}), rows(database(), "SELECT ID, TVariableName, TVariableValue FROM "
                                                        "ClassTVariableDefinitions"));
  // Same ID, other value in memory: the stored "South" has to win over it.
  com::Ptr<qv::I_AOTVariable> elsewhere = constant("{C}", "Plant", "in memory");
  EXPECT_EQ("South", server_->GetApplicationConstantValue(elsewhere, app_));
  EXPECT_EQ("South", all()->get_Item(com::Variant("{C}"))->get_Value());
  EXPECT_EQ("South", server_->FindTVariable(app_, "{C}", "")->get_Value());
  // With an empty ID the search goes by name and ignores case: "plant" finds "Plant".
  EXPECT_EQ("South", server_->FindTVariable(app_, "", "plant")->get_Value());
  // Where there is no database the answer is "", not the value in memory. That differs from a
  // database without the row, which the next test covers.
  EXPECT_EQ("", server_->GetApplicationConstantValue(elsewhere, dir_ / "nowhere"));
}

TEST_F(ApplicationConstants, ANullValueOrNoRowGivesTheValueInMemory) {
  variable_row("{N}", "Blank", "NULL", data_source(templatelib::constant_data_source, templatelib::application_scope));
  EXPECT_EQ("in memory", server_->GetApplicationConstantValue(constant("{N}", "Blank", "in memory"), app_));
  EXPECT_EQ("absent", server_->GetApplicationConstantValue(constant("{X}", "Absent", "absent"), app_));
}

// {C} has a row and {D} has none, so the refusal is tried on an update and on an insert. Both must
// return null instead of raising an error.
TEST_F(ApplicationConstants, AFailedWriteGivesNothingAndIsNotAnnounced) {
  com::Variant peer = listener();
  variable_row("{C}", "Plant", "North", data_source(templatelib::constant_data_source, templatelib::application_scope));
  refuse_writes("ClassTVariableDefinitions");
  EXPECT_FALSE(server_->SetApplicationConstantValue(constant("{C}", "Plant", "South"), app_));
  EXPECT_FALSE(server_->SetApplicationConstantValue(constant("{D}", "Other", "x"), app_));
  // The refused write left "North" in the row, and the row counts before the "South" in memory.
  EXPECT_EQ("North", server_->GetApplicationConstantValue(constant("{C}", "Plant", "South"), app_));
  // Lifting the refusal of updates is enough here, as {C} already has its row.
  sql("DROP TRIGGER refuse_UPDATE");
  ASSERT_TRUE(server_->SetApplicationConstantValue(constant("{C}", "Later", "West"), app_));
  // What the listener heard holds just the successful store; an announcement from either refused
  // write would stand before it.
  EXPECT_EQ("6(1):<Later>\n", heard(peer, 1));
}

// The variable begins with an empty ID and is handed a server as a plain IDispatch, as a
// late-bound caller would do. Qvapp has to be set first, since Update is given no directory. The
// row must carry the ID the variable has afterwards.
TEST_F(ApplicationConstants, UpdatingAConstantStoresItsValueThroughTheServer) {
  com::Variant server = com::CreateObject("TemplateLib.AOObjectServer");
  com::Ptr<qv::I_AOTVariable> plant = constant("", "Plant", "East");
  plant->put_Qvapp(app_);
  com::Ptr<com::IDispatch> given(com::object_of(server));
  plant->Update(given);
  com::Ptr<qv::I_AOTVariables> constants = server_->ReturnApplicationConstants(app_);
  ASSERT_EQ(1, constants->get_Count());
  EXPECT_EQ("East", constants->get_Item(com::Variant(1))->get_Value());
  EXPECT_EQ(plant->get_ID(), constants->get_Item(com::Variant(1))->get_ID());
}

}  // namespace
}  // namespace servertest
