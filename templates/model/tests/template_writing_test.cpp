// Storing templates at the server: the definition row, the folder link, the property row, the page
// file renamed with the template, the variables and their cross references, the announcement.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "com/late_binding.h"
#include "model/AOObject.h"
#include "template_store_fixture.h"
#include "templatelib/ao_constants.h"

namespace servertest {
namespace {

// Passes templates to UpdateObject and checks the rows, page file and events that a store leaves
// behind. Within a store the variables and their cross references come before the property row,
// and the template's own event, number 5, comes last. The failure tests rest on this order: a step
// that fails ends the store with a null result, and rows written before it stay. Templates are
// made by the server's Create and are in no table until they are stored.
class TemplateWriting : public TemplateStoreTest {
 protected:
  // A new template of the server's, with the empty properties of its kind.
  com::Ptr<qv::I_AOObject> make(const std::string &name, int32_t kind) {
    com::Variant server(com::Ptr<com::IDispatch>(server_->dispatch()));
    return com::query<qv::I_AOObject>(com::call(server, "Create", app_, name, "a " + name, kind).object());
  }
  // The result is a separate object read back from the store, or null if the store stopped. The
  // caller's own object can change too: a rename gives it the new page path.
  com::Ptr<qv::I_AOObject> store(com::Ptr<qv::I_AOObject> &ao) { return server_->UpdateObject(ao); }
  static void set_property(const com::Ptr<qv::I_AOObject> &ao, const std::string &name, const std::string &value) {
    ao->get_Properties()->get_Item(com::Variant(name))->put_Value(value);
  }
  // An empty ID means that the variable may have no row yet: the store looks for its name and
  // inserts it if there is none. A given ID is taken as it is.
  static com::Ptr<qv::I_AOTVariable> add_variable(const com::Ptr<qv::I_AOObject> &ao, const std::string &name,
                                                  const std::string &id = "") {
    return ao->get_Variables()->Add(name, com::Variant(id), com::Variant("v-" + name), nullptr, nullptr, "");
  }
  Rows count(const std::string &table) const { return rows(database(), "SELECT COUNT(*) FROM " + table); }
  Rows cross_references() const {
    return rows(database(), "SELECT ClassID, TVariableID FROM ClassTVariablesXREF ORDER BY rowid");
  }
  Rows variable_names() const {
    return rows(database(), "SELECT TVariableName FROM ClassTVariableDefinitions ORDER BY rowid");
  }
  std::string page(const std::string &name) const { return app_ + "/APPOBJ/" + name + ".htm"; }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next line runs.
  static void write(const std::string &path, const std::string &text) { std::ofstream(path) << text; }
  // A file that cannot be opened reads as an empty text, so comparing with the expected text also
  // checks that the file is there.
  static std::string read(const std::string &path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
};

TEST_F(TemplateWriting, ATemplateWithoutANameOrIDIsNotStored) {
  com::Ptr<qv::I_AOObject> blank_name = make("  ", qv::AOQorvRecord);
  com::Ptr<qv::I_AOObject> blank_id = make("Pump", qv::AOQorvRecord);
  blank_id->put_ID(" ");
  com::Ptr<qv::I_AOObject> none;
  EXPECT_FALSE(store(blank_name));
  EXPECT_FALSE(store(blank_id));
  // A null template is turned down like the blank ones, without an error.
  EXPECT_FALSE(store(none));
  // Three definitions are there from the start in a newly opened database; the refused stores add
  // none.
  EXPECT_EQ(Rows{"3"}, count("ClassDefinitions"));
  EXPECT_EQ(Rows{"0"}, count("ClassRelationships"));
}

TEST_F(TemplateWriting, ANewRecordTemplateIsStoredLinkedIntoItsFolderAnnouncedAndReadBack) {
  com::Variant peer = listener();
  com::Ptr<qv::I_AOObject> pump = make("Pump", qv::AOQorvRecord);
  pump->put_InstanceBaseName("P");
  pump->put_IAddressMultiplier(4);
  pump->put_IAddressOffset(-2);
  pump->put_DefaultInstances("{Count}");
  set_property(pump, "TablePath", "ANALOG");
  set_property(pump, "RecordFieldValues", "NAME=P1");
  const std::string id = pump->get_ID();
  com::Ptr<qv::I_AOObject> copy = store(pump);
  ASSERT_TRUE(copy);
  // Code that goes on editing must know which object it holds: changes to the copy do not touch
  // the template passed in.
  EXPECT_NE(copy.get(), pump.get());
  EXPECT_EQ("Pump", copy->get_ClassName());
  EXPECT_EQ("ANALOG", copy->get_Properties()->get_Item(com::Variant("TablePath"))->get_Value());
  // Text columns that were never set hold empty text and not Null, which would print as NULL. The
  // multiplier 4 and offset -2 are the last two columns.
  EXPECT_EQ((Rows{id + "|Pump|a Pump|0|{Count}|P||||||||||||4|-2"}),
            rows(database(), "SELECT * FROM ClassDefinitions WHERE ID = '" + id + "'"));
  EXPECT_EQ((Rows{"TemplateLibRoot|TemplateLibConfigObjRoot||" + id + "|"}), links());
  // Each property is written to the column of its name, here ANALOG and NAME=P1; the properties
  // left alone are stored empty.
  EXPECT_EQ((Rows{id + "|ANALOG||NAME=P1|||"}), rows(database(), "SELECT * FROM ClassRecordObjects"));
  EXPECT_EQ("5(1):<Pump>\n", heard(peer, 1));
}

TEST_F(TemplateWriting, EachKindHangsInItsFolderAndOnlyRecordAndFileTemplatesHaveAPropertyRow) {
  struct Case {
    int32_t kind;
    const char *folder;
    const char *records, *files;
  };
  const Case cases[] = {{qv::AOQorvFile, "TemplateLibFileObjRoot", "0", "1"},
                        {qv::AOApplicationObject, "TemplateLibAppObjRoot", "0", "0"},
                        {qv::AOGroup, "", "0", "0"},
                        {qv::AOQorvMacro, "", "0", "0"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    // The links and file rows of the case before would spoil the exact comparisons. Record rows
    // need no clearing since none of these kinds writes one.
    sql("DELETE FROM ClassRelationships");
    sql("DELETE FROM ClassFileObjects");
    com::Ptr<qv::I_AOObject> ao = make("T" + std::to_string(c.kind), c.kind);
    if (c.kind == qv::AOQorvFile) set_property(ao, "InstanceText", "line {InstanceNumber}");
    ASSERT_TRUE(store(ao));
    EXPECT_EQ((Rows{std::string("TemplateLibRoot|") + c.folder + "||" + ao->get_ID() + "|"}), links());
    EXPECT_EQ(Rows{c.records}, count("ClassRecordObjects"));
    EXPECT_EQ(Rows{c.files}, count("ClassFileObjects"));
    if (c.kind == qv::AOQorvFile) {
      EXPECT_EQ(Rows{"line {InstanceNumber}"}, rows(database(), "SELECT InstanceText FROM ClassFileObjects"));
    }
  }
}

TEST_F(TemplateWriting, ARenamedTemplateTakesItsPageFileAlong) {
  com::Ptr<qv::I_AOObject> pump = make("Pump", qv::AOQorvRecord);
  ASSERT_TRUE(store(pump));
  // The store does not make the page; the test writes it so that the rename has a file to move.
  write(page("Pump"), "pump page");
  pump->put_ClassName("Valve");
  com::Ptr<qv::I_AOObject> copy = store(pump);
  ASSERT_TRUE(copy);
  EXPECT_FALSE(std::filesystem::exists(page("Pump")));
  EXPECT_EQ("pump page", read(page("Valve")));
  const std::string valve_page = server_->PropertyPagePath(app_, nullptr, "Valve");
  // Both objects must point to the new page, or a caller that keeps its own object would open a
  // path that is gone.
  EXPECT_EQ(valve_page, pump->get_HTMLPropertyPage());
  EXPECT_EQ(valve_page, copy->get_HTMLPropertyPage());
  EXPECT_EQ(Rows{"Valve"}, rows(database(), "SELECT ObjectName FROM ClassDefinitions WHERE ID = '" + pump->get_ID() + "'"));

  // A change of case alone is a rename.
  pump->put_ClassName("VALVE");
  ASSERT_TRUE(store(pump));
  EXPECT_TRUE(std::filesystem::exists(page("VALVE")));
  // This check needs a file system that tells upper from lower case; elsewhere the old spelling
  // would still find the renamed file.
  EXPECT_FALSE(std::filesystem::exists(page("Valve")));
}

TEST_F(TemplateWriting, ARenameOntoAnExistingPageFailsSilently) {
  com::Ptr<qv::I_AOObject> pump = make("Pump", qv::AOQorvRecord);
  ASSERT_TRUE(store(pump));
  write(page("Pump"), "pump page");
  write(page("Valve"), "valve page");
  pump->put_ClassName("Valve");
  // The target exists, so neither file is touched, and the store succeeds all the same. The path
  // then follows the new name and leads to the page that was already there.
  ASSERT_TRUE(store(pump));
  EXPECT_EQ("pump page", read(page("Pump")));
  EXPECT_EQ("valve page", read(page("Valve")));
  EXPECT_EQ(server_->PropertyPagePath(app_, nullptr, "Valve"), pump->get_HTMLPropertyPage());

  // Without a page and without a rename the caller's path stays.
  com::Ptr<qv::I_AOObject> tank = make("Tank", qv::AOQorvRecord);
  ASSERT_TRUE(store(tank));
  // The cast reaches the setter on the server's own class. The tank has been stored under the same
  // name before, so the next store is no rename and must not recompute the path.
  dynamic_cast<templatelib::AOObject *>(tank.get())->SetHTMLPropertyPage("kept");
  ASSERT_TRUE(store(tank));
  EXPECT_EQ("kept", tank->get_HTMLPropertyPage());
}

TEST_F(TemplateWriting, APropertyThatIsNoColumnStopsTheStoreAfterTheRowsBeforeIt) {
  com::Variant peer = listener();
  com::Ptr<qv::I_AOObject> pump = make("Pump", qv::AOQorvRecord);
  // Property names serve as column names, so one without a column makes the write of the property
  // row fail.
  pump->get_Properties()->Add("NoSuchColumn", "x");
  add_variable(pump, "Speed");
  EXPECT_FALSE(store(pump));
  // What came before the failure is kept: one definition, one folder link and one cross reference,
  // but no property row. There is no rollback over the whole store.
  EXPECT_EQ(Rows{"1"}, rows(database(), "SELECT COUNT(*) FROM ClassDefinitions WHERE ObjectName = 'Pump'"));
  EXPECT_EQ(1u, links().size());
  EXPECT_EQ(1u, cross_references().size());
  EXPECT_EQ(Rows{"0"}, count("ClassRecordObjects"));
  com::Ptr<qv::I_AOObject> tank = make("Tank", qv::AOApplicationObject);
  ASSERT_TRUE(store(tank));
  // The variable's announcement, then the tank's only.
  EXPECT_EQ("6(1):<Speed>\n5(1):<Tank>\n", heard(peer, 2));
}

TEST_F(TemplateWriting, AKindChangeAddsALinkAndKeepsTheOldOnesAndAStoreTwiceRepeatsNoRow) {
  com::Ptr<qv::I_AOObject> pump = make("Pump", qv::AOQorvRecord);
  add_variable(pump, "Speed");
  ASSERT_TRUE(store(pump));
  ASSERT_TRUE(store(pump));
  EXPECT_EQ(1u, links().size());
  EXPECT_EQ(1u, cross_references().size());
  EXPECT_EQ(Rows{"Speed"}, variable_names());
  pump->put_ObjectType(qv::AOApplicationObject);
  ASSERT_TRUE(store(pump));
  // Links are only added: after the change from record to application object the template hangs in
  // both folders, and its old property row remains as well.
  EXPECT_EQ((Rows{"TemplateLibRoot|TemplateLibConfigObjRoot||" + pump->get_ID() + "|",
                  "TemplateLibRoot|TemplateLibAppObjRoot||" + pump->get_ID() + "|"}),
            links());
  EXPECT_EQ(Rows{"1"}, count("ClassRecordObjects"));
}

TEST_F(TemplateWriting, ANewVariableIsStoredOnceAnnouncedAndCrossReferencedWhileTheCallersKeepsNoID) {
  com::Variant peer = listener();
  com::Ptr<qv::I_AOObject> pump = make("Pump", qv::AOQorvRecord);
  com::Ptr<qv::I_AOTVariable> speed = add_variable(pump, "Speed");
  speed->get_Presentation()->put_PromptText("Speed?");
  speed->put_VariablePromptPresentation(0);
  // An edit of the property list that no Update wrote into the settings.
  speed->get_Properties()->get_Item(com::Variant("Prompt"))->put_Value("edited");
  com::Ptr<qv::I_AOObject> copy = store(pump);
  ASSERT_TRUE(copy);
  // The new ID goes to the copy and not to the caller's variable, so a later store of the same
  // template has to find the row by name.
  EXPECT_EQ("", speed->get_ID());
  const std::string id = copy->get_Variables()->get_Item(com::Variant(1))->get_ID();
  EXPECT_EQ(38u, id.size());
  EXPECT_EQ((Rows{pump->get_ID() + "|" + id}), cross_references());
  // The stored prompt is "Speed?" because the settings are what is written; the "edited" text
  // lives in the property list alone.
  EXPECT_EQ((Rows{"Speed|v-Speed|" + presentation(0, "Speed?")}),
            rows(database(), "SELECT TVariableName, TVariableValue, Presentation FROM ClassTVariableDefinitions"));
  // The variable is announced before the template that uses it.
  EXPECT_EQ("6(1):<Speed>\n5(1):<Pump>\n", heard(peer, 2));

  // Stored again it is found by name, also by another template.
  ASSERT_TRUE(store(pump));
  com::Ptr<qv::I_AOObject> tank = make("Tank", qv::AOQorvRecord);
  // The name differs in case only, so no second variable is made and both templates refer to the
  // same ID.
  add_variable(tank, "SPEED");
  ASSERT_TRUE(store(tank));
  EXPECT_EQ(Rows{"Speed"}, variable_names());
  EXPECT_EQ((Rows{pump->get_ID() + "|" + id, tank->get_ID() + "|" + id}), cross_references());
}

TEST_F(TemplateWriting, AStoredTemplateKeepsTheCrossReferencesOfTheVariablesItStillHas) {
  variable_row("{V1}", "One");
  variable_row("{V2}", "Two");
  com::Ptr<qv::I_AOObject> pump = make("Pump", qv::AOQorvRecord);
  com::Ptr<qv::I_AOObject> tank = make("Tank", qv::AOQorvRecord);
  add_variable(pump, "One", "{V1}");
  add_variable(pump, "Two", "{V2}");
  // An ID without a definition row is neither inserted as a variable nor refused: its cross
  // reference is written, while the variable names stay One and Two.
  add_variable(pump, "Ghost", "{NO-ROW}");
  add_variable(tank, "One", "{V1}");
  ASSERT_TRUE(store(pump));
  ASSERT_TRUE(store(tank));
  pump->get_Variables()->Remove(com::Variant("{V1}"));
  ASSERT_TRUE(store(pump));
  const std::string p = pump->get_ID(), t = tank->get_ID();
  // The pump's remaining references still stand before the tank's, so they were kept and not
  // deleted and written again. The tank's reference to {V1} is its own and stays.
  EXPECT_EQ((Rows{p + "|{V2}", p + "|{NO-ROW}", t + "|{V1}"}), cross_references());
  EXPECT_EQ((Rows{"One", "Two"}), variable_names());

  while (pump->get_Variables()->get_Count() > 0) pump->get_Variables()->Remove(com::Variant(1));
  ASSERT_TRUE(store(pump));
  EXPECT_EQ((Rows{t + "|{V1}"}), cross_references());
}

TEST_F(TemplateWriting, AVariableThatCannotBeStoredStopsTheStore) {
  com::Variant peer = listener();
  refuse_writes("ClassTVariableDefinitions");
  com::Ptr<qv::I_AOObject> pump = make("Pump", qv::AOQorvRecord);
  add_variable(pump, "Speed");
  // The store ends at the variable, so neither a cross reference nor a property row follows.
  EXPECT_FALSE(store(pump));
  EXPECT_EQ(Rows{"0"}, count("ClassTVariablesXREF"));
  EXPECT_EQ(Rows{"0"}, count("ClassRecordObjects"));
  com::Ptr<qv::I_AOObject> tank = make("Tank", qv::AOApplicationObject);
  // The tank has no variables and so does not touch the refused table. Its event alone in the log
  // shows that the failed store announced nothing.
  ASSERT_TRUE(store(tank));
  EXPECT_EQ("5(1):<Tank>\n", heard(peer, 1));
}

}  // namespace
}  // namespace servertest
