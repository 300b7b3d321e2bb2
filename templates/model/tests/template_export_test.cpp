// Exporting templates into a file of the instance database's layout: the rows of a template and
// of a container's inner trees, a template the file has already, the file made or asked for, and
// the passwords of query data sources left out.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "template_store_fixture.h"

namespace servertest {
namespace {

// Fixture that fills the application's database, exports by template ID and then reads the target
// file with plain queries. Comparing whole tables of the file also shows that nothing beyond the
// expected rows was written.
class TemplateExport : public TemplateStoreTest {
 protected:
  // The exported files get a directory of their own, so a test can list it and compare the
  // complete set of files.
  TemplateExport() { std::filesystem::create_directories(dir_ / "exports"); }

  // A record template with every definition column set, its properties and its variables
  // (each with a value), in that order.
  void record_template(const std::string &id, const std::string &name, const std::vector<std::string> &variables) {
    // The insert names no columns, so the values must follow the column order of the table. They
    // all differ, which makes two columns swapped by the export show up in a comparison.
    sql("INSERT INTO ClassDefinitions VALUES ('" + id + "', '" + name +
        "', 'd', 0, '2', 'B', 'ID', 'K', 'F', 'G', 'c.ico', 'o.ico', 'ic.ico', 'io.ico', 'P', "
        "'DV', 'DVar', 3, 7)");
    sql("INSERT INTO ClassRecordObjects VALUES ('" + id + "', 'T', 'PT', 'FV', 'FA', 'Keep', 'DF')");
    // Cross references are stored in the order of the list. The export has to keep that order,
    // which a test checks through the rowid.
    for (const std::string &variable : variables) uses(id, variable);
  }
  void container(const std::string &id, const std::string &name) { template_row(id, name, qv::AOApplicationObject); }
  void uses(const std::string &template_id, const std::string &variable_id) const {
    sql("INSERT INTO ClassTVariablesXREF VALUES ('" + template_id + "', '" + variable_id + "')");
  }
  void page(const std::string &name, const std::string &text) const {
    // Binary mode keeps the line ends as given, so a page with a carriage return and line feed can
    // be compared byte for byte.
    std::ofstream(app_ + "/APPOBJ/" + name + ".htm", std::ios::binary) << text;
  }

  void export_template(const std::string &id, const std::string &file) {
    server_->ExportApplicationObject(app_, "", id, file);
  }
  Rows source(const std::string &query) const { return rows(database(), query); }

  // Just a path at first: the file comes into being when a test writes a blank database there or
  // when an export makes it.
  std::string export_file_ = dir_ / "exports/out.mdb";
};

TEST_F(TemplateExport, ARecordTemplateTravelsWithItsRowsItsVariablesWithoutValuesAndItsPage) {
  variable_row("{V1}", "Speed", "42", data_source(0), "fast");
  variable_row("{V2}", "Level", "7");
  record_template("{R1}", "Pump", {"{V1}", "{V2}"});
  page("Pump", "<html>pump\r\n</html>");
  templatelib::WriteBlankInstanceDatabase(export_file_);
  // A blank database carries Beta 0.96. With another version in the file, an export that replaced
  // it instead of adding to it would be noticed.
  change(export_file_, "UPDATE System SET PropertyValue = 'Beta 0.95' WHERE PropertyName = 'VERSION'");

  export_template("{R1}", export_file_);

  for (const char *table : {"ClassDefinitions", "ClassRecordObjects"}) {
    SCOPED_TRACE(table);
    const std::string query = std::string("SELECT * FROM ") + table;
    // The file's table is read without a condition, so it must hold this one row and none of the
    // application's other templates.
    EXPECT_EQ(source(query + " WHERE ID = '{R1}'"), rows(export_file_, query));
  }
  EXPECT_EQ(Rows({"{R1}|{V1}", "{R1}|{V2}"}), rows(export_file_, "SELECT * FROM ClassTVariablesXREF ORDER BY rowid"));
  const std::string settings = "|" + data_source(0) + "|" + presentation(0, "") + "|";
  // The values 42 and 7 stay behind as NULL, while data source, presentation and description
  // travel. {V2} has no description, so its line ends with the separator.
  EXPECT_EQ(Rows({"{V1}|Speed|NULL" + settings + "fast", "{V2}|Level|NULL" + settings}),
            rows(export_file_, "SELECT * FROM ClassTVariableDefinitions ORDER BY ID"));
  EXPECT_EQ(Rows({"{R1}|Pump|<html>pump\r\n</html>"}), rows(export_file_, "SELECT * FROM ClassWebPages"));
  EXPECT_EQ(Rows({"VERSION|Beta 0.95"}), rows(export_file_, "SELECT * FROM System"));
}

TEST_F(TemplateExport, AContainerTravelsWithEveryTemplateOfItsInnerTreesOnceAndTheirLinks) {
  variable_row("{V1}", "Speed");
  container("{A1}", "Plant");
  container("{A2}", "Line");
  uses("{A1}", "{V1}");
  record_template("{R1}", "Pump", {"{V1}"});
  record_template("{R2}", "Valve", {});
  link("{A1}", "{A1}", "", "{R1}", "m1");
  link("{A1}", "{A1}", "", "{A2}", "");
  // {R2} is linked in {A2} and not in {A1}, so it reaches the file just when the export goes on
  // into the trees of the inner container.
  link("{A2}", "{A2}", "", "{R2}", "");
  // A cycle through the inner trees ends.
  link("{A2}", "{A2}", "", "{A1}", "");
  // The link into the template folder belongs to the root's tree, not to that of {A1}, and must
  // not travel. The comparison of the relationships below leaves it out for that reason.
  link("TemplateLibRoot", "TemplateLibAppObjRoot", "", "{A1}", "");
  page("Plant", "plant page");

  export_template("{A1}", export_file_);

  EXPECT_EQ(Rows({"{A1}", "{A2}", "{R1}", "{R2}"}), rows(export_file_, "SELECT ID FROM ClassDefinitions ORDER BY ID"));
  const std::string by_link = " ORDER BY ContainerID, ChildID";
  // The three links inside {A1} and {A2} and the one that closes the cycle must arrive unchanged,
  // once each.
  EXPECT_EQ(source("SELECT * FROM ClassRelationships WHERE ContainerID <> 'TemplateLibRoot'" + by_link),
            rows(export_file_, "SELECT * FROM ClassRelationships" + by_link));
  EXPECT_EQ(Rows({"{R1}|T|PT|FV|FA|Keep|DF", "{R2}|T|PT|FV|FA|Keep|DF"}),
            rows(export_file_, "SELECT * FROM ClassRecordObjects ORDER BY ID"));
  EXPECT_EQ(Rows({"{A1}|{V1}", "{R1}|{V1}"}), rows(export_file_, "SELECT * FROM ClassTVariablesXREF ORDER BY ClassID"));
  // Both {A1} and {R1} use {V1}: two cross references arrive, but a single definition.
  EXPECT_EQ(Rows({"{V1}"}), rows(export_file_, "SELECT ID FROM ClassTVariableDefinitions"));
  EXPECT_EQ(Rows({"{A1}|Plant|plant page"}), rows(export_file_, "SELECT * FROM ClassWebPages"));
}

TEST_F(TemplateExport, ATemplateTheFileHasKeepsItsRowsWhileItsPageIsReplacedOrDeleted) {
  variable_row("{V1}", "Speed");
  variable_row("{V2}", "Level");
  record_template("{R1}", "Pump", {"{V1}"});
  page("Pump", "first");
  // No file exists yet, so this first export makes it. The definition and properties read next are
  // the state that must outlast the second export.
  export_template("{R1}", export_file_);
  const Rows definition = rows(export_file_, "SELECT * FROM ClassDefinitions");
  const Rows properties = rows(export_file_, "SELECT * FROM ClassRecordObjects");

  // Definition, properties, variables and page are all changed in the application, so each
  // comparison after the second export shows whether its part is kept or renewed.
  sql("UPDATE ClassDefinitions SET Description = 'changed' WHERE ID = '{R1}'");
  sql("UPDATE ClassRecordObjects SET TablePath = 'changed' WHERE ID = '{R1}'");
  uses("{R1}", "{V2}");
  page("Pump", "second");
  export_template("{R1}", export_file_);
  EXPECT_EQ(definition, rows(export_file_, "SELECT * FROM ClassDefinitions"));
  EXPECT_EQ(properties, rows(export_file_, "SELECT * FROM ClassRecordObjects"));
  // {V2} isn't linked to the template in the file, although its definition arrives: the cross
  // references count among the rows that are kept.
  EXPECT_EQ(Rows({"{R1}|{V1}"}), rows(export_file_, "SELECT * FROM ClassTVariablesXREF"));
  // The variables are offered again: the new one arrives.
  EXPECT_EQ(Rows({"{V1}", "{V2}"}), rows(export_file_, "SELECT ID FROM ClassTVariableDefinitions ORDER BY ID"));
  EXPECT_EQ(Rows({"{R1}|Pump|second"}), rows(export_file_, "SELECT * FROM ClassWebPages"));

  // With the page file gone, a further export takes the page row out of the file instead of
  // leaving the old text.
  std::filesystem::remove(app_ + "/APPOBJ/Pump.htm");
  export_template("{R1}", export_file_);
  EXPECT_EQ(Rows(), rows(export_file_, "SELECT * FROM ClassWebPages"));
}

TEST_F(TemplateExport, AMissingFileIsMadeFromTheBlankDatabaseAndAnEmptyPathIsAskedFor) {
  record_template("{R1}", "Pump", {});
  export_template("{R1}", export_file_);
  EXPECT_EQ(Rows({"{R1}"}), rows(export_file_, "SELECT ID FROM ClassDefinitions"));
  EXPECT_EQ(Rows({"VERSION|Beta 0.96"}), rows(export_file_, "SELECT * FROM System"));

  const std::string asked_file = dir_ / "exports/asked.mdb";
  // The script holds one answer for one file dialog, so the second export with an empty path below
  // finds none left.
  environment_.write_script({"file " + asked_file});
  export_template("{R1}", "");
  EXPECT_EQ(1u, asked("file open title=\"Select Export Access Database\""));
  EXPECT_EQ(1u, asked("extension=\"mdb\""));
  EXPECT_EQ(Rows({"{R1}"}), rows(asked_file, "SELECT ID FROM ClassDefinitions"));

  // No script line left: the dialog is cancelled.
  export_template("{R1}", "");
  // The count runs over the whole test: one request from the export that was answered and one from
  // the cancelled export.
  EXPECT_EQ(2u, asked("file open title=\"Select Export Access Database\""));
  std::vector<std::string> files;
  for (const auto &entry : std::filesystem::directory_iterator(dir_ / "exports"))
    files.push_back(entry.path().filename());
  // Directory iteration has no fixed order, so the names are sorted before they are compared. Two
  // names mean that the cancelled export left no file behind.
  std::ranges::sort(files);
  EXPECT_EQ(std::vector<std::string>({"asked.mdb", "out.mdb"}), files);
}

TEST_F(TemplateExport, APathHoldingConnectionAttributesNamesExactlyThatFile) {
  record_template("{R1}", "Pump", {});
  // The semicolon is part of the file name. Pasted unquoted into a connection string, the path
  // would end at "e" and the rest would be taken for an attribute of its own.
  const std::string file = dir_ / "exports/e;Uid=x.mdb";
  // Late-bound, the template named rather than identified.
  com::Variant server(com::Ptr<com::IDispatch>(server_->dispatch()));
  // The name comes before the ID in the argument list, so an empty ID here makes the export look
  // the template up by name.
  com::call(server, "ExportApplicationObject", app_, "Pump", "", file);
  std::vector<std::string> files;
  for (const auto &entry : std::filesystem::directory_iterator(dir_ / "exports"))
    files.push_back(entry.path().filename());
  EXPECT_EQ(std::vector<std::string>({"e;Uid=x.mdb"}), files);
  EXPECT_EQ(Rows({"{R1}"}), rows(file, "SELECT ID FROM ClassDefinitions"));
}

TEST_F(TemplateExport, AQueryLosesItsPasswordInTheFileAndKeepsItInTheApplication) {
  auto query = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
  query->put_Kind(4);
  query->put_FileName("DBQ=/d/p.db;PWD=secret");
  query->put_Range("SELECT Name FROM Pumps");
  // The query is stored as its text form in the variable's data source column, the same column
  // from which it is read back out of the file.
  variable_row("{V1}", "Pumps", "NULL", query->get_TextForm());
  record_template("{R1}", "Pump", {"{V1}"});

  export_template("{R1}", export_file_);

  auto exported = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
  exported->SetFromText(rows(export_file_, "SELECT DataSource FROM ClassTVariableDefinitions").at(0));
  // The password's value is cut while its key stays, so PWD=secret becomes PWD= and the rest of
  // the connection text is unchanged.
  EXPECT_EQ("DBQ=/d/p.db;PWD=", exported->get_FileName());
  EXPECT_EQ("SELECT Name FROM Pumps", exported->get_Range());
  EXPECT_EQ(4, exported->get_Kind());
  // The password is dropped from the exported copy alone; the application's row must still equal
  // the original text form.
  EXPECT_EQ(Rows({query->get_TextForm()}), source("SELECT DataSource FROM ClassTVariableDefinitions"));
}

TEST_F(TemplateExport, AnUnknownTemplateWritesNothing) {
  templatelib::WriteBlankInstanceDatabase(export_file_);
  // Tried by ID and then by name. Neither call may raise, since an error would end the test before
  // the check.
  export_template("{NONE}", export_file_);
  server_->ExportApplicationObject(app_, "Nobody", "", export_file_);
  EXPECT_EQ(Rows(), rows(export_file_, "SELECT ID FROM ClassDefinitions"));
}

}  // namespace
}  // namespace servertest
