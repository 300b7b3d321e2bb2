// Copies of templates within an application and into another: the copy's name, settings,
// properties, variables and page; a container's inner tree copied with its links pointing to
// the copies; variables whose names the destination has under other IDs renamed there.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "com/late_binding.h"
#include "template_store_fixture.h"

namespace servertest {
namespace {

class TemplateCopies : public TemplateStoreTest {
 protected:
  TemplateCopies() {
    std::filesystem::copy(std::string(QV_SAMPLES_DIR) + "/app", other_, std::filesystem::copy_options::recursive);
    std::filesystem::remove(other_database());
    server_->OpenInstanceDatabase(other_);
    variable_row("{P}", "Pressure", "7", data_source(1), "bar");
    variable_row("{F}", "Flow", "5");
  }
  std::string other_database() const { return other_ + "/APPOBJ/AOInstances.mdb"; }

  // A stored record template using Pressure and Flow, with every text a copy may take or leave.
  com::Ptr<qv::I_AOObject> stored_pump() {
    com::Ptr<qv::I_AOObject> pump = created(app_, "Pump", qv::AOQorvRecord);
    pump->put_InstanceBaseName("P{Pressure}");
    pump->put_InstanceKey("K{Pressure}");
    pump->put_InstanceDescription("pump {Flow}");
    pump->put_DefaultInstances("3");
    pump->put_IAddressMultiplier(4);
    pump->put_IAddressOffset(-2);
    pump->put_ClassClosedIcon("closed.ico");
    pump->put_InstanceOpenedIcon("open.ico");
    pump->put_ParameterString("A=1");
    set_property(pump, "TablePath", "ANALOG");
    set_property(pump, "RecordFieldValues", "NAME={Pressure}");
    pump->get_Variables()->Add("Pressure", com::Variant("{P}"), com::Variant("7"), nullptr, nullptr, "");
    pump->get_Variables()->Add("Flow", com::Variant("{F}"), com::Variant("5"), nullptr, nullptr, "");
    com::Ptr<qv::I_AOObject> stored = server_->UpdateObject(pump);
    EXPECT_TRUE(stored);
    return stored;
  }
  com::Ptr<qv::I_AOObject> copy_of(const std::string &id, const std::string &name = "",
                                const std::string &destination = "") {
    return server_->CopyApplicationObject(app_, id, "", name, destination);
  }
  static Rows definition(const std::string &file, const std::string &name) {
    return rows(file, "SELECT ObjectName, Description, ObjectType, DefaultNumberofInstances, InstanceBaseName, "
                      "InstanceDescription, InstanceKey, ClassClosedIcon, InstanceOpenedIcon, ParameterString, "
                      "IAddressMultiplier, IAddressOffset FROM ClassDefinitions WHERE ObjectName = '" + name + "'");
  }
  // The template's variables by name and ID, in its order.
  static Rows variables_of(const std::string &file, const std::string &name) {
    return rows(file, "SELECT v.TVariableName, v.ID FROM ClassDefinitions AS d JOIN ClassTVariablesXREF AS x "
                      "ON x.ClassID = d.ID JOIN ClassTVariableDefinitions AS v ON v.ID = x.TVariableID "
                      "WHERE d.ObjectName = '" + name + "' ORDER BY x.rowid");
  }
  static Rows variable_rows(const std::string &file) {
    return rows(file, "SELECT * FROM ClassTVariableDefinitions ORDER BY ID");
  }
  // The links of a container's inner tree, the templates by name.
  Rows tree_of(const std::string &container) const {
    return rows(database(),
                "SELECT p.ObjectName, r.ParentMember, c.ObjectName, r.ChildMember FROM ClassRelationships AS r "
                "JOIN ClassDefinitions AS k ON k.ID = r.ContainerID JOIN ClassDefinitions AS p ON p.ID = r.ParentID "
                "JOIN ClassDefinitions AS c ON c.ID = r.ChildID WHERE k.ObjectName = '" + container +
                    "' ORDER BY p.ObjectName, c.ObjectName, r.ChildMember");
  }
  Rows template_names() const {
    return rows(database(), "SELECT ObjectName FROM ClassDefinitions WHERE ObjectName NOT LIKE 'TemplateLib%' "
                            "ORDER BY ObjectName");
  }
  std::string page(const std::string &app, const std::string &name) const { return app + "/APPOBJ/" + name + ".htm"; }
  static std::string read(const std::string &path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  std::string other_ = dir_ / "other";
};

TEST_F(TemplateCopies, ACopyTakesTheSettingsPropertiesVariablesAndPageUnderItsNewName) {
  com::Ptr<qv::I_AOObject> pump = stored_pump();
  std::ofstream(page(app_, "Pump")) << "pump page";
  const Rows variables_before = variable_rows(database());
  com::Variant peer = listener();
  // Through the server's interface, as a client in another process calls it.
  com::Variant made = com::call(com::Variant(server_->dispatch()), "CopyApplicationObject", app_,
                                std::string(""), std::string("pump"));
  ASSERT_TRUE(made.is_object());
  auto copy = com::query<qv::I_AOObject>(made.object());
  EXPECT_EQ("CopyOfPump", copy->get_ClassName());
  EXPECT_NE(pump->get_ID(), copy->get_ID());
  EXPECT_EQ(Rows{"CopyOfPump|a Pump|0|3|CopyOfPump|pump {Flow}|K{Pressure}||||4|-2"},
            definition(database(), "CopyOfPump"));
  EXPECT_EQ((Rows{copy->get_ID() + "|ANALOG||NAME={Pressure}|||"}),
            rows(database(), "SELECT * FROM ClassRecordObjects WHERE ID = '" + copy->get_ID() + "'"));
  EXPECT_EQ((Rows{"Pressure|{P}", "Flow|{F}"}), variables_of(database(), "CopyOfPump"));
  EXPECT_EQ(variables_before, variable_rows(database()));
  EXPECT_EQ("pump page", read(page(app_, "CopyOfPump")));
  EXPECT_EQ(server_->PropertyPagePath(app_, nullptr, "CopyOfPump"), copy->get_HTMLPropertyPage());
  EXPECT_EQ("5(1):<CopyOfPump>\n", heard(peer, 1));

  struct Case {
    const char *destination_name, *expected;
  } cases[] = {
      {"Motor", "Motor"},         // free
      {"PUMP", "CopyOfPump2"},    // taken, in any case
      {"  ", "CopyOfPump3"},
  };
  for (const Case &c : cases) {
    com::Ptr<qv::I_AOObject> named = copy_of(pump->get_ID(), c.destination_name);
    ASSERT_TRUE(named) << c.expected;
    EXPECT_EQ(c.expected, named->get_ClassName());
    EXPECT_EQ(c.expected, named->get_InstanceBaseName());
  }
}

TEST_F(TemplateCopies, ANameThatIsNoPlainFileNameGetsNoPageAndAMissingSourceNoCopy) {
  com::Ptr<qv::I_AOObject> pump = stored_pump();
  std::ofstream(page(app_, "Pump")) << "pump page";
  com::Ptr<qv::I_AOObject> escaped = copy_of(pump->get_ID(), "../../Escaped");
  ASSERT_TRUE(escaped);
  EXPECT_EQ("", escaped->get_HTMLPropertyPage());
  for (const auto &entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
    EXPECT_EQ(std::string::npos, entry.path().filename().string().find("Escaped")) << entry.path();
  }
  // A source without a page is copied without one.
  std::filesystem::remove(page(app_, "Pump"));
  EXPECT_EQ("", copy_of(pump->get_ID())->get_HTMLPropertyPage());

  const Rows names = template_names();
  EXPECT_FALSE(copy_of("{NONE}"));
  EXPECT_FALSE(server_->CopyApplicationObject(app_, "", "Nothing", "", other_));
  EXPECT_EQ(names, template_names());
}

// Station's tree: Line (a group with a tree of its own: Valve, a link back to Line and one to
// Station, whose copy is under way), Pump used twice (as Inlet under Station and as Outlet under
// Line, with a Valve under that use only) and a link to a template that is gone.
TEST_F(TemplateCopies, AContainerGetsACopyOfEachDescendantOnceAndATreePointingToTheCopies) {
  template_row("{S}", "Station", qv::AOApplicationObject);
  template_row("{L}", "Line", qv::AOGroup);
  template_row("{U}", "Pump");
  template_row("{V}", "Valve");
  link("{S}", "{S}", "", "{L}", "");
  link("{S}", "{S}", "", "{U}", "Inlet");
  link("{S}", "{L}", "", "{U}", "Outlet");
  link("{S}", "{U}", "Outlet", "{V}", "");
  link("{S}", "{S}", "", "{GONE}", "");
  link("{L}", "{L}", "", "{V}", "");
  link("{L}", "{V}", "", "{L}", "");  // a cycle
  link("{L}", "{L}", "", "{S}", "");  // a cycle through the outer container

  com::Ptr<qv::I_AOObject> station = copy_of("{S}");
  ASSERT_TRUE(station);
  EXPECT_EQ("CopyOfStation", station->get_ClassName());
  // Valve is in both trees, so each has a copy of its own.
  EXPECT_EQ((Rows{"CopyOfLine", "CopyOfPump", "CopyOfStation", "CopyOfValve", "CopyOfValve2", "Line", "Pump",
                  "Station", "Valve"}),
            template_names());
  EXPECT_EQ((Rows{"CopyOfLine||CopyOfPump|Outlet", "CopyOfPump|Outlet|CopyOfValve2|", "CopyOfStation||CopyOfLine|",
                  "CopyOfStation||CopyOfPump|Inlet"}),
            tree_of("CopyOfStation"));
  EXPECT_EQ((Rows{"CopyOfLine||CopyOfStation|", "CopyOfLine||CopyOfValve|", "CopyOfValve||CopyOfLine|"}),
            tree_of("CopyOfLine"));
  EXPECT_EQ((Rows{"Line||Pump|Outlet", "Pump|Outlet|Valve|", "Station||Line|", "Station||Pump|Inlet"}),
            tree_of("Station"));
  EXPECT_EQ(Rows{"1"}, rows(database(), "SELECT COUNT(*) FROM ClassRelationships WHERE ChildID = '{GONE}'"));
}

TEST_F(TemplateCopies, IntoAnotherApplicationVariablesAreStoredThereAndClashingNamesRenamed) {
  com::Ptr<qv::I_AOObject> pump = stored_pump();
  change(other_database(), "INSERT INTO ClassTVariableDefinitions VALUES ('{X}', 'pressure', '1', '', '', 'theirs')");
  change(other_database(), "INSERT INTO ClassTVariableDefinitions VALUES ('{F}', 'OldFlow', '1', '', '', 'old')");
  com::Variant peer = listener();
  com::Ptr<qv::I_AOObject> copy = server_->CopyApplicationObject(app_, pump->get_ID(), "", "", other_);
  ASSERT_TRUE(copy);
  EXPECT_EQ("Pump", copy->get_ClassName());
  EXPECT_EQ((Rows{"Pump|a Pump|0|3|Pump|pump {Flow}|K{CopyOfPressure}||||4|-2"}), definition(other_database(), "Pump"));
  EXPECT_EQ(Rows{"NAME={CopyOfPressure}"}, rows(other_database(), "SELECT RecordFieldValues FROM ClassRecordObjects"));
  // Stored with the text forms of the source's settings ("DS1", "PR1": the defaults).
  EXPECT_EQ((Rows{"{F}|Flow|5|DS1|PR1|", "{P}|CopyOfPressure|7|" + data_source(1) + "|PR1|bar",
                  "{X}|pressure|1|||theirs"}),
            variable_rows(other_database()));
  EXPECT_EQ((Rows{"CopyOfPressure|{P}", "Flow|{F}"}), variables_of(other_database(), "Pump"));
  // The variables as stored, the template, the variable renamed, the template rewritten.
  EXPECT_EQ("6(1):<Pressure>\n6(1):<Flow>\n5(1):<Pump>\n6(1):<CopyOfPressure>\n5(1):<Pump>\n", heard(peer, 5));
  // The source is left as it was.
  EXPECT_EQ((Rows{"{F}|Flow|5|||NULL", "{P}|Pressure|7|" + data_source(1) + "||bar"}), variable_rows(database()));
}

TEST_F(TemplateCopies, ADestinationDifferingOnlyInCaseIsTheSameApplication) {
  com::Ptr<qv::I_AOObject> pump = stored_pump();
  const Rows variables_before = variable_rows(database());
  const std::string upper = dir_ / "APP";
  com::Ptr<qv::I_AOObject> copy = server_->CopyApplicationObject(app_, pump->get_ID(), "", "", upper);
  ASSERT_TRUE(copy);
  EXPECT_EQ("CopyOfPump", copy->get_ClassName());
  EXPECT_EQ(variables_before, variable_rows(database()));
  EXPECT_EQ((Rows{"Pressure|{P}", "Flow|{F}"}), variables_of(database(), "CopyOfPump"));
}

}  // namespace
}  // namespace servertest
