// Copies of template variables within an application and into another, and the names the
// copies get.
#include <filesystem>

#include "com/late_binding.h"
#include "template_store_fixture.h"

namespace servertest {
namespace {

// The fixture holds two applications: app_, whose database gets the variable {P} "Pressure", and
// other_, which starts without variables. Tests copy from the first and read the tables of both.
class VariableCopies : public TemplateStoreTest {
 protected:
  VariableCopies() {
    std::filesystem::copy(std::string(QV_SAMPLES_DIR) + "/app", other_, std::filesystem::copy_options::recursive);
    // Any database that came along with the sample goes before the server opens the application,
    // so the destination's variable table starts empty. Removing a file that is not there is no
    // error.
    std::filesystem::remove(other_database());
    server_->OpenInstanceDatabase(other_);
    variable_row("{P}", "Pressure", "7", data_source(1), "bar");
  }
  std::string other_database() const { return other_ + "/APPOBJ/AOInstances.mdb"; }
  std::string copy_name(const std::string &name) {
    // The ID is left empty, so the variable is looked up by name alone. With a variable and no
    // template given, the candidates are checked against variable names.
    com::Ptr<qv::I_AOTVariable> variable = server_->FindTVariable(app_, "", name);
    return server_->ReturnCopyName(app_, variable, nullptr);
  }
  static Rows variables(const std::string &file) {
    return rows(file, "SELECT TVariableName FROM ClassTVariableDefinitions ORDER BY rowid");
  }

  // This is initialized before the constructor body runs, which copies the sample to that path.
  std::string other_ = dir_ / "other";
};

TEST_F(VariableCopies, ACopyIsNamedCopyOfUntilAllCandidatesAreTakenInAnyCase) {
  EXPECT_EQ("CopyOfPressure", copy_name("Pressure"));
  // The row is in lower case, yet it takes the candidate CopyOfPressure. The next candidate ends
  // in 2; there is no CopyOfPressure1.
  sql("INSERT INTO ClassTVariableDefinitions (ID, TVariableName) VALUES ('{C}', 'copyofpressure')");
  EXPECT_EQ("CopyOfPressure2", copy_name("Pressure"));
  sql("INSERT INTO ClassTVariableDefinitions (ID, TVariableName) VALUES ('{C2}', 'CopyOfPressure2')");
  EXPECT_EQ("CopyOfPressure3", copy_name("Pressure"));

  // The copy keeps the first 20 characters, so it has 6 + 20 = 26. A number is appended without
  // cutting further: with the 2 it has 27.
  const std::string long_name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";  // 30 characters
  variable_row("{L}", long_name);
  EXPECT_EQ("CopyOfABCDEFGHIJKLMNOPQRST", copy_name(long_name));
  variable_row("{L1}", "CopyOfABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ("CopyOfABCDEFGHIJKLMNOPQRST2", copy_name(long_name));

  // The recursion yields 3 to 999. With the plain name and the 2 taken above, no candidate is
  // left: the name comes back empty, and the copy gives null and adds no row.
  sql("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
      "INSERT INTO ClassTVariableDefinitions (ID, TVariableName) SELECT 'id' || i, 'CopyOfPressure' || i FROM n");
  EXPECT_EQ("", copy_name("Pressure"));
  const Rows before = variables(database());
  EXPECT_FALSE(server_->CopyTemplateVariable(app_, "{P}", "", "", ""));
  EXPECT_EQ(before, variables(database()));
}

TEST_F(VariableCopies, ATemplateIsNamedByTheSameRuleOverTheTemplateNames) {
  template_row("{T}", "Pump");
  std::string name = "Pump";
  com::Ptr<qv::I_AOObject> pump = server_->GetAOObject(app_, "{T}", name);
  ASSERT_TRUE(pump);
  variable_row("{V}", "CopyOfPump");  // a variable's name does not take a template's
  EXPECT_EQ("CopyOfPump", server_->ReturnCopyName(app_, nullptr, pump));
  template_row("{T2}", "COPYOFPUMP");
  EXPECT_EQ("CopyOfPump2", server_->ReturnCopyName(app_, nullptr, pump));
  // The template's own name is the first candidate. No template in the other application is called
  // Pump, so it comes back without a prefix.
  EXPECT_EQ("Pump", server_->ReturnCopyName(other_, nullptr, pump));
  EXPECT_EQ("", server_->ReturnCopyName(app_, nullptr, nullptr));
  EXPECT_EQ("", server_->ReturnCopyName(dir_ / "nowhere", nullptr, pump));
}

TEST_F(VariableCopies, ACopyHasANewIDTheSourcesSettingsAndNoTemplateAndIsAnnounced) {
  // Each column is filled, so the comparison of whole rows below would show a setting that the
  // copy dropped.
  sql("INSERT INTO ClassTVariableDefinitions VALUES ('{Q}', 'Level', 'high', '" + data_source(1) + "', '" +
      presentation(1, "Level?") + "', 'tank level')");
  // The listener has to exist before the copy is made in order to hear its announcement.
  com::Variant peer = listener();
  // Through the server's interface, as a client in another process calls it.
  com::Variant copy = com::call(com::Variant(server_->dispatch()), "CopyTemplateVariable", app_, std::string(""),
                                std::string("level"));
  EXPECT_EQ("CopyOfLevel", com::CStr(com::get(copy, "Name")));
  const std::string id = com::CStr(com::get(copy, "ID"));
  // An ID is a GUID in braces: 36 characters and the two braces.
  EXPECT_EQ(38u, id.size());
  EXPECT_EQ((Rows{"{Q}|Level|high|" + data_source(1) + "|" + presentation(1, "Level?") + "|tank level",
                  id + "|CopyOfLevel|high|" + data_source(1) + "|" + presentation(1, "Level?") +
                      "|tank level"}),
            rows(database(), "SELECT * FROM ClassTVariableDefinitions WHERE TVariableName LIKE '%Level' "
                             "ORDER BY rowid"));
  EXPECT_EQ("6(1):<CopyOfLevel>\n", heard(peer, 1));
  EXPECT_EQ("CopyOfPressure", server_->CopyTemplateVariable(app_, "{P}", "", "", "")->get_Name());
  EXPECT_EQ("CopyOfPressure2", server_->CopyTemplateVariable(app_, "{P}", "", "", "")->get_Name());
  // No row here means that the copies are tied to no template.
  EXPECT_TRUE(rows(database(), "SELECT * FROM ClassTVariablesXREF").empty());
}

TEST_F(VariableCopies, TheDestinationKeepsAFreeNameAndReplacesATakenOne) {
  variable_row("{F}", "Flow");
  struct Case {
    const char *destination_name;
    bool into_other;
    const char *expected;
  } cases[] = {
      {"", true, "Pressure"},             // free in the other application
      {"", true, "CopyOfPressure"},       // now taken there
      {"Rate", false, "Rate"},            // a free name given
      {"flow", false, "CopyOfPressure"},  // a taken name given
      {"   ", false, "CopyOfPressure2"},
  };
  // The cases share the tables, so their order matters. The first puts Pressure into the other
  // application, which is why the second gets CopyOfPressure. The taken name "flow" is replaced by
  // one made from the source's name, and the blank name then finds CopyOfPressure taken and ends
  // in 2.
  for (const Case &c : cases) {
    com::Ptr<qv::I_AOTVariable> copy =
        server_->CopyTemplateVariable(app_, "  ", "Pressure", c.destination_name, c.into_other ? other_ : "");
    ASSERT_TRUE(copy) << c.expected;
    EXPECT_EQ(c.expected, copy->get_Name());
    EXPECT_EQ("7", copy->get_Value());
  }
  EXPECT_EQ((Rows{"Pressure", "CopyOfPressure"}), variables(other_database()));
}

TEST_F(VariableCopies, AMissingSourceGivesNothingAndWritesNothing) {
  const Rows before = variables(database());
  // An ID that matches no row is not rescued by the name beside it, although Pressure exists.
  EXPECT_FALSE(server_->CopyTemplateVariable(app_, "{NONE}", "Pressure", "", ""));
  EXPECT_FALSE(server_->CopyTemplateVariable(app_, "", "Nothing", "", other_));
  EXPECT_EQ(before, variables(database()));
  EXPECT_TRUE(variables(other_database()).empty());
}

}  // namespace
}  // namespace servertest
