// Renaming a template variable: the row, the references in the texts of the templates using it,
// the refusals and the announcements a client in another process hears.
#include "com/late_binding.h"
#include "template_store_fixture.h"

namespace servertest {
namespace {

// The fixture stores three templates that mention {Pressure} in their texts. Tank and Pump also
// list the variable among their Variables, while Other only has the text, so the tests can tell a
// real use from a mere mention.
class VariableRenames : public TemplateStoreTest {
 protected:
  void SetUp() override {
    variable_row("{P}", "Pressure", "7", data_source(1), "bar");
    tank_ = make("Tank", qv::AOQorvFile, true);
    // {PressureMax} starts with the variable's name but is a different reference, so a rename must
    // match up to the closing brace.
    tank_->put_InstanceBaseName("T{Pressure}-{PressureMax}");
    property(tank_, "InstanceText", "p={Pressure}");
    property(tank_, "ObjectHeaderText", "h={Pressure}");
    ASSERT_TRUE(server_->UpdateObject(tank_));
    pump_ = make("Pump", qv::AOQorvRecord, true);
    property(pump_, "TablePath", "{Pressure}");
    property(pump_, "RecordFieldValues", "V={Pressure},W={Pressure}");
    ASSERT_TRUE(server_->UpdateObject(pump_));
    other_ = make("Other", qv::AOQorvRecord, false);
    other_->put_InstanceBaseName("{Pressure}");
    ASSERT_TRUE(server_->UpdateObject(other_));
  }
  // Creates a template through the late-bound interface and, if asked, adds {P} to its variables.
  // Nothing is stored until the caller passes the result to UpdateObject.
  com::Ptr<qv::I_AOObject> make(const std::string &name, int32_t kind, bool uses_pressure) {
    com::Variant server(com::Ptr<com::IDispatch>(server_->dispatch()));
    auto ao = com::query<qv::I_AOObject>(com::call(server, "Create", app_, name, std::string(""), kind).object());
    if (uses_pressure) ao->get_Variables()->Add("Pressure", com::Variant("{P}"), com::Variant("7"), nullptr, nullptr, "");
    return ao;
  }
  static void property(const com::Ptr<qv::I_AOObject> &ao, const std::string &name, const std::string &value) {
    ao->get_Properties()->get_Item(com::Variant(name))->put_Value(value);
  }
  // One row for each template of the fixture, in name order. The outer joins keep every template:
  // a file template shows NULL in the record columns and a record template in the file columns,
  // whereas an empty text that is stored shows as nothing between the bars.
  Rows texts() const {
    return rows(database(),
                "SELECT d.ObjectName, d.InstanceBaseName, f.InstanceText, f.ObjectHeaderText, r.TablePath, "
                "r.RecordFieldValues FROM ClassDefinitions AS d LEFT JOIN ClassFileObjects AS f ON f.ID = d.ID "
                "LEFT JOIN ClassRecordObjects AS r ON r.ID = d.ID WHERE d.ObjectName NOT LIKE 'TemplateLib%' "
                "ORDER BY d.ObjectName");
  }
  Rows variables() const {
    return rows(database(), "SELECT ID, TVariableName, TVariableValue, Description FROM ClassTVariableDefinitions "
                            "ORDER BY rowid");
  }
  static Rows original_texts() {
    return {"Other|{Pressure}|NULL|NULL||", "Pump||NULL|NULL|{Pressure}|V={Pressure},W={Pressure}",
            "Tank|T{Pressure}-{PressureMax}|p={Pressure}|h={Pressure}|NULL|NULL"};
  }

  com::Ptr<qv::I_AOObject> tank_, pump_, other_;
};

TEST_F(VariableRenames, TheReferencesInTheTemplatesUsingTheVariableFollowItsNewName) {
  EXPECT_EQ(original_texts(), texts());
  com::Variant peer = listener();
  com::Variant server(com::Ptr<com::IDispatch>(server_->dispatch()));
  EXPECT_TRUE(com::CBool(com::call(server, "RenameTemplateVariable", app_, std::string("{P}"), std::string("Flow"))));
  // InstanceBaseName, InstanceText and RecordFieldValues follow the new name, with both references
  // in Pump's field values replaced. ObjectHeaderText and TablePath keep {Pressure}, and so does
  // Other, which does not list the variable.
  EXPECT_EQ((Rows{"Other|{Pressure}|NULL|NULL||", "Pump||NULL|NULL|{Pressure}|V={Flow},W={Flow}",
                  "Tank|T{Flow}-{PressureMax}|p={Flow}|h={Pressure}|NULL|NULL"}),
            texts());
  EXPECT_EQ(Rows{"{P}|Flow|7|bar"}, variables());
  // The variable is announced first, then each template that was rewritten; Other is not among
  // them.
  EXPECT_EQ("6(1):<Flow>\n5(1):<Tank>\n5(1):<Pump>\n", heard(peer, 3));
}

TEST_F(VariableRenames, ARefusedNameShowsItsMessageAndChangesNothing) {
  // Stored in lower case, so that the refusal of FLOW below shows that names clash whatever their
  // case.
  variable_row("{F}", "flow");
  struct Case {
    const char *name, *box;
  } cases[] = {
      {"Flow Rate", "msgbox \"Name contains an invalid character\" style=48"},
      {"FLOW", "msgbox \"There is already a Variable named  FLOW \" style=48"},
  };
  for (const Case &c : cases) {
    EXPECT_FALSE(server_->RenameTemplateVariable(app_, "{P}", c.name)) << c.name;
    // The count of one shows that each refusal puts up its message a single time.
    EXPECT_EQ(1u, asked(c.box)) << c.name;
  }
  // An unknown ID and a directory without an application are refused as well.
  EXPECT_FALSE(server_->RenameTemplateVariable(app_, "{NONE}", "Level"));
  EXPECT_FALSE(server_->RenameTemplateVariable(dir_ / "nowhere", "{P}", "Level"));
  EXPECT_EQ((Rows{"{P}|Pressure|7|bar", "{F}|flow|NULL|NULL"}), variables());
  EXPECT_EQ(original_texts(), texts());
  // A change of case alone is no clash with the variable itself.
  EXPECT_TRUE(server_->RenameTemplateVariable(app_, "{P}", "PRESSURE"));
  EXPECT_EQ("{P}|PRESSURE|7|bar", variables()[0]);
}

TEST_F(VariableRenames, AGoneTemplateIsPassedOverAndAFailedWriteMakesTheRenameFail) {
  // This reference points to a template that has no definition. The rename skips it, still
  // rewrites Pump and reports success.
  sql("INSERT INTO ClassTVariablesXREF (ClassID, TVariableID) VALUES ('{GONE}', '{P}')");
  EXPECT_TRUE(server_->RenameTemplateVariable(app_, "{P}", "Flow"));
  EXPECT_EQ("V={Flow},W={Flow}", rows(database(), "SELECT RecordFieldValues FROM ClassRecordObjects "
                                                  "WHERE RecordFieldValues LIKE 'V=%'")[0]);
  // Now Tank's file row cannot be written. The rename returns false, but the work on the other
  // template stands: Pump's row has {Rate} while Tank's InstanceText stays at {Flow}.
  refuse_writes("ClassFileObjects");
  EXPECT_FALSE(server_->RenameTemplateVariable(app_, "{P}", "Rate"));
  EXPECT_EQ("V={Rate},W={Rate}", rows(database(), "SELECT RecordFieldValues FROM ClassRecordObjects "
                                                  "WHERE RecordFieldValues LIKE 'V=%'")[0]);
  EXPECT_EQ(Rows{"p={Flow}"}, rows(database(), "SELECT InstanceText FROM ClassFileObjects"));
}

TEST_F(VariableRenames, ReferencesAreRewrittenInTheKindsTextsWithoutDoubledBraces) {
  com::Ptr<qv::I_AOObject> tank = tank_;
  // The new name comes with its braces and the result is {Flow}, not {{Flow}}. Only the object in
  // memory changes; the stored rows keep the old texts, as the last check shows.
  server_->RenameVariableInObject(tank, "Pressure", "{Flow}");
  EXPECT_EQ("T{Flow}-{PressureMax}", tank->get_InstanceBaseName());
  EXPECT_EQ("p={Flow}", tank->get_Properties()->get_Item(com::Variant("InstanceText"))->get_Value());
  EXPECT_EQ("h={Pressure}", tank->get_Properties()->get_Item(com::Variant("ObjectHeaderText"))->get_Value());
  EXPECT_EQ(original_texts(), texts());  // not written
}

}  // namespace
}  // namespace servertest
