// The import itself: clashes of names and identifiers settled with the user before anything is
// written, then the variables, the templates with their pages and the links of application
// objects, written into a copy of the sample application; failures part way, and the one box
// that lists them.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "com/late_binding.h"
#include "import_source.h"
#include "templatelib/import_objects_form.h"

namespace importtest {
namespace {

// Runs whole imports with a script in place of the user and then checks what reached the
// application: rows, links, page files, announcements and the boxes logged. The script gives the
// answers in order, first for the dialog and then for the questions its OK raises; where a clash
// is not settled the dialog stays open, so those scripts end with a cancel. Most tests go through
// import(), which loads a fresh dialog and keeps it for checks after it has closed. The log is not
// cleared between imports, so the counts from asked() cover all runs of a test.
constexpr const char *check_A1 = "form frmImportObjects 1 Tree(TemplateLibAppObjRoot||{A1})=1";
constexpr const char *cancel = "form frmImportObjects 0";

class ImportWrites : public ImportTest {
 protected:
  ImportWrites() {
    make_source();
    // R1's field values mention V1, so a renamed variable can be seen to be renamed inside the
    // template as well.
    change(source_database(), "UPDATE ClassRecordObjects SET RecordFieldValues = 'NAME={V1}' WHERE ID = '{R1}'");
  }

  // Shows the dialog loaded from the source modally, the script answering.
  void import(const std::vector<std::string> &script) {
    // A new script is read from its first line.
    std::filesystem::remove(environment_.prompt_script() + ".pos");
    environment_.write_script(script);
    dialog_ = load(source_database());
    dialog_->Show(forms::vb_modal);
  }

  Rows stored(const std::string &query) const { return rows(database(), query); }
  Rows templates() const {
    // Identifiers in the sample start with a brace; the pattern leaves out the application's other
    // rows, such as its root.
    return stored("SELECT ID, ObjectName FROM ClassDefinitions WHERE ID LIKE '{%' ORDER BY ID");
  }
  Rows variables() const {
    return stored("SELECT ID, TVariableName, TVariableValue FROM ClassTVariableDefinitions ORDER BY ID");
  }
  std::string page(const std::string &name) const {
    // Read in binary so that the bytes compare exactly. A page that does not exist gives an empty
    // string.
    std::ifstream in(app_ + "/APPOBJ/" + name + ".htm", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The application's own variable or template under an ID of its own.
  void own_variable(const std::string &id, const std::string &name) { variable_row(id, name, "own value"); }

  std::unique_ptr<templatelib::frmImportObjects> dialog_;
};

// What checking A1 brings along: A2, R1, R2 and F1, with V1, V2 and V3.
const Rows imported_templates{"{A1}|A1", "{A2}|A2", "{F1}|F1", "{R1}|R1", "{R2}|R2"};
// The last column is empty: the source's "value of V1" is not expected to arrive with the
// variable.
const Rows imported_variables{"{V1}|V1|", "{V2}|V2|", "{V3}|V3|"};

TEST_F(ImportWrites, AnApplicationObjectArrivesWithWhatItUsesItsLinksAndItsPageFromAnotherProcessesView) {
  com::Variant peer = listener();
  com::Variant server = com::CreateObject("TemplateLib.AOObjectServer");
  // One line is enough, since nothing in the application clashes with the source and no question
  // comes up.
  environment_.write_script({check_A1});
  com::call(server, "ImportTemplateLib", app_, source_database());

  EXPECT_EQ(imported_templates, templates());
  EXPECT_EQ(imported_variables, variables());
  std::string member;
  com::Ptr<qv::I_AOObjects> children = server_->ReturnChildren(app_, "{A1}", "{A1}", member);
  // Asserted, because the items are then read by position, counted from 1.
  ASSERT_EQ(2, children->get_Count());
  EXPECT_EQ("{A2}", children->get_Item(com::Variant(1))->get_ID());
  EXPECT_EQ("{R1}", children->get_Item(com::Variant(2))->get_ID());
  EXPECT_EQ("m1", children->get_Item(com::Variant(2))->get_Member());
  // The links below A2 are stored twice, once with A1 as the container and once with A2 itself,
  // because A2 is imported as a template in its own right.
  EXPECT_EQ(
      Rows({"{A1}|{A2}||{F1}|", "{A1}|{A2}||{R2}|"}),
      stored("SELECT * FROM ClassRelationships WHERE ContainerID = '{A1}' AND ParentID = '{A2}' ORDER BY ChildID"));
  EXPECT_EQ(Rows({"{A2}|{A2}||{F1}|", "{A2}|{A2}||{R2}|"}),
            stored("SELECT * FROM ClassRelationships WHERE ContainerID = '{A2}' ORDER BY ChildID"));
  EXPECT_EQ("<html>A1 page</html>", page("A1"));
  // Variables are announced first, then record templates, file templates and application objects,
  // one message each: 3 and 5 make the 8 waited for.
  EXPECT_EQ("6(1):<V1>\n6(1):<V2>\n6(1):<V3>\n5(1):<R1>\n5(1):<R2>\n5(1):<F1>\n5(1):<A1>\n5(1):<A2>\n", heard(peer, 8));
  EXPECT_EQ(0u, asked("These objects were not imported"));
}

TEST_F(ImportWrites, ClashesOfVariableNamesAndIdentifiersAreSettledBeforeAnythingIsWritten) {
  struct Case {
    const char *name;
    const char *own_id, *own_name;     // the application's own variable
    std::vector<std::string> answers;  // between the check of A1 and the end
    Rows variables, record_values;     // afterwards: the variables, R1's field values
  };
  // No row at all: where the clash is not settled, R1 is not written either.
  const Rows untouched_r1{};
  // In the scripts 6 is Yes and 7 is No. In the first case V1 becomes V1b and R1's value follows
  // to NAME={V1b}. An input line without text gives no name and has the same result as No. In the
  // last two cases Yes replaces the application's own value and No keeps it, while V2, V3 and R1
  // are imported both times.
  const std::vector<Case> cases{
      {"a name another ID has, renamed",
       "{X1}",
       "V1",
       {"msgbox 6", "input V1b"},
       {"{V1}|V1b|", "{V2}|V2|", "{V3}|V3|", "{X1}|V1|own value"},
       {"NAME={V1b}"}},
      {"a name another ID has, not renamed", "{X1}", "V1", {"msgbox 7", cancel}, {"{X1}|V1|own value"}, untouched_r1},
      {"a name another ID has, no new name",
       "{X1}",
       "V1",
       {"msgbox 6", "input", cancel},
       {"{X1}|V1|own value"},
       untouched_r1},
      {"an identifier under another name", "{V1}", "Other", {cancel}, {"{V1}|Other|own value"}, untouched_r1},
      {"the same identifier and name, updated", "{V1}", "V1", {"msgbox 6"}, imported_variables, {"NAME={V1}"}},
      {"the same identifier and name, kept",
       "{V1}",
       "V1",
       {"msgbox 7"},
       {"{V1}|V1|own value", "{V2}|V2|", "{V3}|V3|"},
       {"NAME={V1}"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one application. Templates left from the case before would raise clashes of
    // their own, and an old R1 row would hide that nothing was written.
    sql("DELETE FROM ClassTVariableDefinitions");
    sql("DELETE FROM ClassDefinitions WHERE ID LIKE '{%'");
    sql("DELETE FROM ClassRecordObjects");
    own_variable(c.own_id, c.own_name);
    std::vector<std::string> script{check_A1};
    script.insert(script.end(), c.answers.begin(), c.answers.end());
    import(script);
    EXPECT_EQ(c.variables, variables());
    EXPECT_EQ(c.record_values, stored("SELECT RecordFieldValues FROM ClassRecordObjects WHERE ID = '{R1}'"));
    EXPECT_FALSE(dialog_->get_Visible());
  }
  // The log shows a line break in a message as the characters \r\n, hence the doubled backslashes.
  EXPECT_EQ(1u, asked("msgbox \"Variable V1 exists " + app_ +
                      " under the name Other\\r\\nYou must make the names match before you can import this template "
                      "variable.\" style=16 title=\"TemplateLib\""));
  // Counts over all six cases: two have the same identifier and name, and three have the name
  // under another identifier.
  EXPECT_EQ(2u, asked("msgbox \"Variable V1 exists.  Do you want to update it?\" style=36"));
  EXPECT_EQ(3u,
            asked("msgbox \"A variable called V1 already exists.  Do you want to rename your variable?\" style=36"));
}

TEST_F(ImportWrites, ANewVariableNameIsAskedForUntilItIsFree) {
  own_variable("{X1}", "V1");
  own_variable("{X2}", "Taken");
  // Answers for two calls: the first is refused "taken", because Taken differs only in case, and
  // then accepts Free; the second gets the empty input and returns an empty name.
  environment_.write_script({"input taken", "msgbox 1", "input Free", "input"});
  com::Ptr<qv::I_AOTVariable> clash = server_->FindTVariable(app_, "{X1}", "");
  EXPECT_EQ("Free", server_->AskNewVariableName(app_, clash));
  // Counted before the second call below, which asks once more.
  EXPECT_EQ(2u, asked("input \"Enter new Variable Name\" title=\"Rename Template Variable\" default=\"CopyOfV1\""));
  EXPECT_EQ(1u, asked("msgbox \"There is already a Variable named  taken \" style=48"));
  EXPECT_EQ("", server_->AskNewVariableName(app_, clash));
}

TEST_F(ImportWrites, ClashesOfTemplatesAreImportedUnderANewNameOrDeclined) {
  // A name another ID has: imported under the name given, after a name that is taken.
  template_row("{Z1}", "R1");
  template_row("{Z2}", "Taken");
  import({check_A1, "msgbox 6", "input Taken", "msgbox 1", "input R1x"});
  // The application's {Z1} keeps the name R1, and the imported {R1} is stored as R1x after Taken
  // was refused.
  EXPECT_EQ(Rows({"{A1}|A1", "{A2}|A2", "{F1}|F1", "{R1}|R1x", "{R2}|R2", "{Z1}|R1", "{Z2}|Taken"}), templates());
  EXPECT_EQ(1u, asked("msgbox \"An object already exists in " + app_ + " with the name Taken\" style=48"));
  EXPECT_EQ(2u, asked("input \"Enter new name for object R1\" title=\"Rename Object\""));

  // The same ID and name: declined, the template, its page and its links stay as they were.
  sql("DELETE FROM ClassDefinitions WHERE ID LIKE '{%'");
  // Links of the application's root stay; only those the first import made under other containers
  // are removed.
  sql("DELETE FROM ClassRelationships WHERE ContainerID <> 'TemplateLibRoot'");
  template_row("{A1}", "A1", qv::AOApplicationObject);
  std::ofstream(app_ + "/APPOBJ/A1.htm") << "own page";
  // The variables of the first import are there now: each is asked about, and kept.
  import({check_A1, "msgbox 7", "msgbox 7", "msgbox 7", "msgbox 7"});
  // Three of the four No answers are for V1, V2 and V3, the other for A1.
  EXPECT_EQ(1u, asked("msgbox \"Object A1 exists in " + app_ + "\\r\\nWould still like to replace it?\" style=36"));
  EXPECT_EQ("own page", page("A1"));
  EXPECT_EQ(Rows(), stored("SELECT * FROM ClassRelationships WHERE ContainerID = '{A1}'"));
  EXPECT_EQ(Rows({"{A1}|A1|NULL"}),
            stored("SELECT ID, ObjectName, Description FROM ClassDefinitions WHERE ID = '{A1}'"));
  // Declining A1 does not hold back the templates it uses; they are imported all the same.
  EXPECT_EQ(Rows({"{A2}|A2", "{F1}|F1", "{R1}|R1", "{R2}|R2"}),
            stored("SELECT ID, ObjectName FROM ClassDefinitions WHERE ID LIKE '{%' AND ID <> '{A1}' ORDER BY ID"));
}

TEST_F(ImportWrites, NothingCheckedWritesNothingAndTheProgressCountsEveryIdentifierOnce) {
  import({"form frmImportObjects 1"});
  EXPECT_FALSE(dialog_->get_Visible());
  EXPECT_EQ(Rows(), templates());

  own_variable("{V1}", "V1");
  import({check_A1, "msgbox 7"});
  // Three variables and five templates make 8. V1 is used by both R1 and R2 but counts once, and
  // it counts although the user chose to keep the existing one.
  EXPECT_EQ(8.0f, dialog_->ProgressBar1.get_Max());
  EXPECT_EQ(8.0f, dialog_->ProgressBar1.get_Value());
  EXPECT_FALSE(dialog_->ProgressBar1.get_Visible());
}

TEST_F(ImportWrites, AFailurePartWayRestoresTheReplacedTemplateAndIsListedInOneBox) {
  // The application's own R2, as the library stores it.
  variable("{V2}", "V2", 0, app_);
  make_template("{R2}", "R2", qv::AOQorvRecord, {"{V2}"}, app_);
  sql("UPDATE ClassRecordObjects SET TablePath = 'OWN' WHERE ID = '{R2}'");
  // Both rows are saved before the import, so that the restored template can be compared column by
  // column.
  const Rows properties_before = stored("SELECT * FROM ClassRecordObjects WHERE ID = '{R2}'");
  const Rows r2_before = stored("SELECT * FROM ClassDefinitions WHERE ID = '{R2}'");
  // The imported R2's property row is refused, as a full disk would refuse it.
  change(source_database(), "UPDATE ClassRecordObjects SET TablePath = 'IMPORTED' WHERE ID = '{R2}'");
  // Both ways of writing the row are refused, but only for the value IMPORTED, so putting the row
  // with OWN back still succeeds.
  for (const char *event : {"INSERT", "UPDATE"}) {
    sql(std::string("CREATE TRIGGER refuse_") + event + " BEFORE " + event +
        " ON ClassRecordObjects WHEN NEW.TablePath = 'IMPORTED' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
  // A directory under the name of A1's page file makes writing that page fail, while A1 itself can
  // be stored.
  std::filesystem::create_directories(app_ + "/APPOBJ/A1.htm");
  // Registered after the application's own V2 and R2 are in place, so that the messages heard
  // below are those of the import.
  com::Variant peer = listener();

  import({check_A1, "msgbox 6", "msgbox 6"});
  EXPECT_EQ(r2_before, stored("SELECT * FROM ClassDefinitions WHERE ID = '{R2}'"));
  EXPECT_EQ(properties_before, stored("SELECT * FROM ClassRecordObjects WHERE ID = '{R2}'"));
  // The variable links are restored too: R2 uses V2 again and not V1, which the imported R2 uses.
  EXPECT_EQ(Rows({"{R2}|{V2}"}), stored("SELECT * FROM ClassTVariablesXREF WHERE ClassID = '{R2}'"));
  // One failure does not stop the rest: the other four templates are stored, A1 included.
  EXPECT_EQ(imported_templates, templates());
  EXPECT_EQ(1u, asked("msgbox \"These objects were not imported:\\r\\nR2\\r\\nA1 page\" style=48"));
  // The restored R2 is announced; the failed write was not.
  EXPECT_EQ("6(1):<V1>\n6(1):<V2>\n6(1):<V3>\n5(1):<R1>\n5(1):<R2>\n5(1):<F1>\n5(1):<A1>\n5(1):<A2>\n", heard(peer, 8));
  EXPECT_TRUE(std::filesystem::is_directory(app_ + "/APPOBJ/A1.htm"));
}

TEST_F(ImportWrites, ATemplateWhoseNameIsNoFileNameGetsNoPage) {
  make_template("{E1}", "../../evil", qv::AOQorvRecord, {});
  change(source_database(), "INSERT INTO ClassWebPages VALUES ('{E1}', '../../evil', 'evil page')");
  import({"form frmImportObjects 1 Tree(TemplateLibConfigObjRoot||{E1})=1"});
  EXPECT_EQ(Rows({"{E1}|../../evil"}), templates());
  // Taken from APPOBJ, the name leads up to the directory that holds the application, so the
  // directories above are searched as well as the application's own. Each is listed without its
  // subdirectories.
  for (const std::string &directory : {std::string(dir_ / ""), app_, app_ + "/APPOBJ", std::string(dir_ / "..")}) {
    for (const auto &entry : std::filesystem::directory_iterator(directory)) {
      EXPECT_EQ(std::string::npos, entry.path().filename().string().find("evil")) << entry.path();
    }
  }
}

}  // namespace
}  // namespace importtest
