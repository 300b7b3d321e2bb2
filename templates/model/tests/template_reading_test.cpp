// Reading stored templates: by ID or name, their columns, variables, properties and property
// page, and from the connection of another database.
#include <filesystem>
#include <fstream>

#include "error_of.h"
#include "template_store_fixture.h"

namespace servertest {
namespace {

// Fixture that stores rows with plain SQL and reads them back as template objects, flattening
// their collections to lists of text so that order and content are compared together.
class TemplateReading : public TemplateStoreTest {
 protected:
  // Looks up by ID alone, with an empty name. A template that isn't found comes back as a null
  // pointer.
  com::Ptr<qv::I_AOObject> get(const std::string &id) {
    std::string no_name;
    return server_->GetAOObject(app_, id, no_name);
  }
  static std::vector<std::string> names(const com::Ptr<qv::I_AOTVariables> &variables) {
    std::vector<std::string> found;
    // The collections count from 1, so the loop runs up to and including the count. The same holds
    // for the properties.
    for (int32_t i = 1; i <= variables->get_Count(); ++i) found.push_back(variables->get_Item(com::Variant(i))->get_Name());
    return found;
  }
  static std::vector<std::string> properties(const com::Ptr<qv::I_AOObject> &ao) {
    std::vector<std::string> found;
    com::Ptr<qv::I_AOProperties> list = ao->get_Properties();
    for (int32_t i = 1; i <= list->get_Count(); ++i) {
      com::Ptr<qv::I_AOProperty> property = list->get_Item(com::Variant(i));
      found.push_back(property->get_Name() + "=" + property->get_Value());
    }
    return found;
  }
  static void touch(const std::string &path) {
    // Missing parent directories are made first, since opening a file for writing doesn't create
    // them.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "<html></html>";
  }
};

TEST_F(TemplateReading, TheRootTemplateIsNeverReadAndItsFoldersAreRecordTemplatesWithoutProperties) {
  EXPECT_FALSE(get("TemplateLibRoot"));
  com::Ptr<qv::I_AOObject> folder = get("TemplateLibConfigObjRoot");
  ASSERT_TRUE(folder);
  EXPECT_EQ("TemplateLibConfigObjRoot", folder->get_ClassName());
  EXPECT_EQ(qv::AOQorvRecord, folder->get_ObjectType());
  EXPECT_EQ("1", folder->get_DefaultInstances());
  EXPECT_EQ(0, folder->get_Properties()->get_Count());
  EXPECT_EQ(app_, folder->get_Qvapp());
  EXPECT_FALSE(get("{00000000-0000-0000-0000-00000000000F}"));
}

TEST_F(TemplateReading, AnIDOfBlanksFindsTheTemplateByNameInAnyCaseAndAnIDIsLookedUpAlone) {
  sql("INSERT INTO ClassDefinitions (ID, ObjectName, ObjectType) VALUES ('{P1}', 'Pump', 2)");
  std::string name = "pump";
  com::Ptr<qv::I_AOObject> pump = server_->GetAOObject(app_, "   ", name);
  ASSERT_TRUE(pump);
  EXPECT_EQ("{P1}", pump->get_ID());
  EXPECT_EQ("Pump", pump->get_ClassName());
  // The caller's name keeps its own spelling; it isn't overwritten with the stored "Pump".
  EXPECT_EQ("pump", name);
  name = "Pump";
  // Once an ID is given, the name is no fallback: {P2} doesn't exist, and the matching name "Pump"
  // must not rescue the lookup.
  EXPECT_FALSE(server_->GetAOObject(app_, "{P2}", name));
}

TEST_F(TemplateReading, NullColumnsReadAsEmptyTextsAndTheAddressNumbersAsTheTemplateReportsThem) {
  // The kind is the one column set besides the ID, because a template without it can't be read at
  // all.
  sql("INSERT INTO ClassDefinitions (ID, ObjectType) VALUES ('{N1}', 3)");
  com::Ptr<qv::I_AOObject> ao = get("{N1}");
  ASSERT_TRUE(ao);
  for (const std::string &text :
       {ao->get_ClassName(), ao->get_DefaultInstances(), ao->get_Description(), ao->get_InstanceDescription(),
        ao->get_InstanceBaseName(), ao->get_InstanceKey(), ao->get_InstanceDisableFlagField(),
        ao->get_GroupDescription(), ao->get_ClassClosedIcon(), ao->get_ClassOpenedIcon(),
        ao->get_InstanceClosedIcon(), ao->get_InstanceOpenedIcon(), ao->get_ParameterString(),
        ao->get_DisableValue(), ao->get_DisableVariable(), ao->get_HTMLPropertyPage()}) {
    EXPECT_EQ("", text);
  }
  EXPECT_EQ(qv::AOGroup, ao->get_ObjectType());
  // A NULL multiplier reads as 1 and a NULL offset as 0, so an address computed with them stays as
  // it was.
  EXPECT_EQ(1, ao->get_IAddressMultiplier());
  EXPECT_EQ(0, ao->get_IAddressOffset());

  // Stored numbers, a negative one included, replace the defaults, and texts in braces come back
  // without being expanded.
  sql("UPDATE ClassDefinitions SET IAddressMultiplier = 4, IAddressOffset = -2, InstanceKey = 'K{N}', "
      "DefaultNumberofInstances = '{Count}' WHERE ID = '{N1}'");
  ao = get("{N1}");
  EXPECT_EQ(4, ao->get_IAddressMultiplier());
  EXPECT_EQ(-2, ao->get_IAddressOffset());
  EXPECT_EQ("K{N}", ao->get_InstanceKey());
  EXPECT_EQ("{Count}", ao->get_DefaultInstances());
}

TEST_F(TemplateReading, ATemplateWithoutAKindReachesTheCallerAsATypeMismatch) {
  sql("INSERT INTO ClassDefinitions (ID, ObjectName) VALUES ('{K1}', 'Kindless')");
  // ObjectType is left NULL here. Error 13, the type mismatch, must pass through to the caller
  // instead of turning into a null template.
  EXPECT_EQ(13, error_of([&] { get("{K1}"); }));
}

TEST_F(TemplateReading, VariablesComeOnceEachInTheOrderTheirCrossReferencesWereStoredWithTheirSettings) {
  sql("INSERT INTO ClassDefinitions (ID, ObjectName, ObjectType) VALUES ('{T1}', 'Tank', 2)");
  variable_row("{V1}", "Zeta", "z", data_source(1), "last by name");
  variable_row("{V2}", "Alpha", "NULL");
  // Shares its name with {V1} but has another ID and value. A name is listed once, and the
  // variable whose cross reference comes first wins.
  variable_row("{V3}", "Zeta", "other row of the same name");
  // The order {V1}, {V2}, {V3} gives Zeta before Alpha, which sorting by name would reverse. The
  // row for {T9} belongs to another template and must not add anything.
  sql("INSERT INTO ClassTVariablesXREF VALUES ('{T1}', '{V1}'), ('{T1}', '{V2}'), ('{T1}', '{V3}'), ('{T9}', '{V2}')");
  com::Ptr<qv::I_AOObject> tank = get("{T1}");
  ASSERT_TRUE(tank);
  com::Ptr<qv::I_AOTVariables> variables = tank->get_Variables();
  EXPECT_EQ((std::vector<std::string>{"Zeta", "Alpha"}), names(variables));
  // The collection finds an item by its ID as well as by its position.
  com::Ptr<qv::I_AOTVariable> zeta = variables->get_Item(com::Variant("{V1}"));
  ASSERT_TRUE(zeta);
  EXPECT_EQ("z", zeta->get_Value());
  EXPECT_EQ("last by name", zeta->get_Description());
  EXPECT_EQ(1, zeta->get_VariableDataSource());
  // The NULL value reads as an empty text.
  EXPECT_EQ("", variables->get_Item(com::Variant("{V2}"))->get_Value());
  EXPECT_EQ(0, variables->get_Item(com::Variant("{V2}"))->get_VariableDataSource());
}

TEST_F(TemplateReading, PropertiesComeFromTheTableOfTheKindInColumnOrderWithoutTheID) {
  sql("INSERT INTO ClassDefinitions (ID, ObjectName, ObjectType) VALUES ('{R1}', 'Alarm', 0), ('{F1}', 'Report', 1), "
      "('{A1}', 'Unit', 2)");
  sql("INSERT INTO ClassRecordObjects VALUES ('{R1}', 'ALARMS', NULL, 'NAME={N}', 'A=1', '1', 'NAME')");
  sql("INSERT INTO ClassFileObjects VALUES ('{F1}', 'FILES', 'head', 'oh', 'line {N}', 'of', 'foot', '2', '1')");
  // A record row for an application template: the kind picks the table, so this row must be
  // ignored and {A1} has no properties.
  sql("INSERT INTO ClassRecordObjects (ID, TablePath) VALUES ('{A1}', 'not of this kind')");
  // A NULL column isn't skipped: ParentTablePath is listed with an empty value. The ID column is
  // left out.
  EXPECT_EQ((std::vector<std::string>{"TablePath=ALARMS", "ParentTablePath=", "RecordFieldValues=NAME={N}",
                                      "RecordFieldAttributes=A=1", "DuplicateRecordAction=1",
                                      "DuplicateRecordFields=NAME"}),
            properties(get("{R1}")));
  EXPECT_EQ((std::vector<std::string>{"FileRecordPath=FILES", "FileHeaderText=head", "ObjectHeaderText=oh",
                                      "InstanceText=line {N}", "ObjectFooterText=of", "FileFooterText=foot",
                                      "FileObjectCreation=2", "FileExistsAction=1"}),
            properties(get("{F1}")));
  EXPECT_TRUE(properties(get("{A1}")).empty());
}

TEST_F(TemplateReading, ThePropertyPageIsThePathOfTheTemplatesPageFileWhileItExists) {
  sql("INSERT INTO ClassDefinitions (ID, ObjectName, ObjectType) VALUES ('{P1}', 'Pump', 2)");
  const std::string expected = app_ + "\\AppObj\\Pump.htm";
  // The name of the template given takes precedence over the name argument, which counts when the
  // template is null.
  EXPECT_EQ(expected, server_->PropertyPagePath(app_, get("{P1}"), "ignored"));
  // A slash at the end of the directory doesn't show up twice in the path.
  EXPECT_EQ(expected, server_->PropertyPagePath(app_ + "/", nullptr, "Pump"));
  // PropertyPagePath builds the path whether or not the file exists, while the template's own
  // property stays empty until it does.
  EXPECT_EQ("", get("{P1}")->get_HTMLPropertyPage());
  // The file is found although its case differs. The path returned keeps the spelling of the
  // template's name, not that of the file.
  touch(app_ + "/APPOBJ/pump.HTM");
  EXPECT_EQ(expected, get("{P1}")->get_HTMLPropertyPage());
  std::filesystem::remove(app_ + "/APPOBJ/pump.HTM");
  EXPECT_EQ("", get("{P1}")->get_HTMLPropertyPage());
}

TEST_F(TemplateReading, ANameThatIsNoPlainFileNameOrAnEmptyDirectoryHasNoPage) {
  // These files lie where "../x", "a/b" and the empty name would lead if simply joined to the page
  // directory. Without them an empty result could just mean that no file was there.
  touch(app_ + "/x.htm");
  touch(app_ + "/APPOBJ/a/b.htm");
  touch(app_ + "/APPOBJ/.htm");
  for (const char *name : {"../x", "a/b", "a\\b", "", ".", "..", "C:", "C:x", "x\ty", "x\ny"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ("", server_->PropertyPagePath(app_, nullptr, name));
    // The ID {U1} is used again in each round, so the row of the round before has to go first.
    sql(std::string("DELETE FROM ClassDefinitions WHERE ID = '{U1}'"));
    ado::Connection connection;
    connection.Open(database());
    ado::Command insert(connection, "INSERT INTO ClassDefinitions (ID, ObjectName, ObjectType) VALUES ('{U1}', ?, 2)");
    // Bound as a parameter, the name reaches the column as it is, backslashes and control
    // characters included.
    insert.Append(com::Variant(std::string(name)));
    insert.Execute();
    EXPECT_EQ("", get("{U1}")->get_HTMLPropertyPage());
  }
  // The name "x" is a plain one here, so the empty result comes from the directory: empty, a lone
  // separator or blanks.
  for (const char *directory : {"", "/", "\\", "  "}) EXPECT_EQ("", server_->PropertyPagePath(directory, nullptr, "x"));
}

TEST_F(TemplateReading, ARowOfAnotherDatabaseIsReadThroughThatDatabasesConnection) {
  // An import file of an older tool: its tables have no unique keys.
  const std::string other = dir_ / "import.mdb";
  {
    // The connection lives in a block of its own and is gone before the file is opened again for
    // reading.
    ado::Connection connection;
    connection.CreateDatabase(other);
    for (const char *statement :
         {"CREATE TABLE ClassDefinitions (ID TEXT, ObjectName TEXT, Description TEXT, ObjectType INTEGER, "
          "DefaultNumberofInstances TEXT, InstanceBaseName TEXT, InstanceDescription TEXT, InstanceKey TEXT, "
          "InstanceDisableFlagField TEXT, GroupDescription TEXT, ClassClosedIcon TEXT, ClassOpenedIcon TEXT, "
          "InstanceClosedIcon TEXT, InstanceOpenedIcon TEXT, ParameterString TEXT, DisableValue TEXT, "
          "DisableVariable TEXT, IAddressMultiplier INTEGER, IAddressOffset INTEGER)",
          "CREATE TABLE ClassTVariableDefinitions (ID TEXT, TVariableName TEXT, TVariableValue TEXT, DataSource TEXT, "
          "Presentation TEXT, Description TEXT)",
          "CREATE TABLE ClassTVariablesXREF (ClassID TEXT, TVariableID TEXT)",
          "CREATE TABLE ClassRecordObjects (ID TEXT, TablePath TEXT, Extra TEXT)",
          "INSERT INTO ClassDefinitions (ID, ObjectName, ObjectType) VALUES ('{I1}', 'Pump', 0)",
          "INSERT INTO ClassTVariableDefinitions VALUES ('{IV}', 'Speed', '7', '', '', 'imported')",
          "INSERT INTO ClassTVariablesXREF VALUES ('{I1}', '{IV}'), ('{I1}', '{IV}')",
          "INSERT INTO ClassRecordObjects VALUES ('{I1}', 'ALARMS', 'x')"}) {
      // Without unique keys the same cross reference of {I1} and {IV} goes in twice. The template
      // must still list Speed a single time.
      ado::Command(connection, statement).Execute();
    }
  }
  touch(app_ + "/AppObj/Pump.htm");
  variable_row("{AV}", "Local");
  // The application has a cross reference for the same template ID, to its own variable Local. If
  // that name turned up, the variables would have been read from the wrong database.
  sql("INSERT INTO ClassTVariablesXREF VALUES ('{I1}', '{AV}')");

  std::optional<ado::Connection> connection{ado::Connection()};
  connection->Open(other);
  // Read once without an application and once with one: variables and properties must be the same,
  // and just the directory and the page differ.
  for (const std::string &qvapp : {std::string(), app_}) {
    SCOPED_TRACE(qvapp);
    ado::Recordset rows;
    rows.Open("SELECT * FROM ClassDefinitions", *connection, ado::adOpenStatic);
    com::Ptr<qv::I_AOObject> pump = server_->LoadAOObject(qvapp, rows, connection);
    ASSERT_TRUE(pump);
    // Loading leaves the recordset on the row it read; moving on is up to the caller.
    EXPECT_FALSE(rows.IsEOF());
    EXPECT_EQ(qvapp, pump->get_Qvapp());
    EXPECT_EQ((std::vector<std::string>{"Speed"}), names(pump->get_Variables()));
    // The properties follow the columns that the file's own table has, so Extra appears and the
    // columns it lacks do not.
    EXPECT_EQ((std::vector<std::string>{"TablePath=ALARMS", "Extra=x"}), properties(pump));
    // The page is looked for in the application's directory, even though the row comes from
    // another database. Without an application there is none.
    EXPECT_EQ(qvapp.empty() ? "" : app_ + "\\AppObj\\Pump.htm", pump->get_HTMLPropertyPage());
    rows.MoveNext();
    // Past the last row the result is a null template, not an error.
    EXPECT_FALSE(server_->LoadAOObject(qvapp, rows, connection));
  }
}

TEST_F(TemplateReading, WithoutAConnectionTheApplicationsOwnIsTakenAndHandedBack) {
  sql("INSERT INTO ClassDefinitions (ID, ObjectName, ObjectType) VALUES ('{P1}', 'Pump', 2)");
  // Deliberately empty: the server fills it with a connection to the application's database, which
  // the caller can go on using because it is still open.
  std::optional<ado::Connection> connection;
  ado::Recordset rows;
  rows.Open("SELECT * FROM ClassDefinitions WHERE ID = '{P1}'", *server_->OpenInstanceDatabase(app_));
  ASSERT_TRUE(server_->LoadAOObject(app_, rows, connection));
  ASSERT_TRUE(connection);
  EXPECT_TRUE(connection->IsOpen());
}

}  // namespace
}  // namespace servertest
