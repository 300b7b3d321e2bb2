// The tables of a generation tree's records and the record paths built from them, and the answers
// and located files the nodes remember.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "com/array.h"
#include "com/basic.h"
#include "generation_fixture.h"

namespace {

using generationtest::error_of;
using templatelib::AOIObject;

// Station below the root, Pump (a record template) below it.
class TableRegistry : public generationtest::GenerationTest {
 protected:
  // The member initialisers have already built both templates and the root when this body runs, so
  // only the two nodes are left to hang in. Station has to come first, since Pump is added as its
  // child.
  TableRegistry() {
    station_ = root_->AddChild(station_template_, handle_);
    pump_ = station_->AddChild(pump_template_, handle_);
  }

  // The field and answer arrays are read as (part, entry): the first index picks the name or the
  // value, the second counts the entries from 1.
  static std::string cell(const com::Variant &table, int32_t row, int32_t column) {
    return com::CStr(table.array().get({row, column}));
  }

  com::Ptr<templatelib::AOObject> station_template_ = make_template("Station", qv::AOApplicationObject);
  com::Ptr<templatelib::AOObject> pump_template_ = make_template("Pump");
  com::Ptr<AOIObject> root_ = make_root();
  com::Ptr<AOIObject> station_, pump_;
};

// The path starts with the application directory and the table's folder, then takes one level for
// each table in the parent chain. Pump names AL_GROUP as the parent of AL_DEF, and Station
// registered AL_GROUP with row 17, which gives AL_GROUP!$ROW=17 and then AL_DEF. Pump has set no
// row, so its own level carries no suffix, and its NAME='x' text does not show.
TEST_F(TableRegistry, RecordPathRunsThroughTheParentTables) {
  station_->AddTable("", "ALARMS/SHARED/AL_GROUP", "");
  station_->SetAOIRowIdentifier("17", "");
  pump_->AddTable("ALARMS/SHARED/AL_GROUP", "ALARMS/SHARED/AL_DEF", "NAME='x'");
  EXPECT_EQ(pump_->ReturnRecordPath("ALARMS/SHARED/AL_DEF"), "C:\\APPS\\PLANT1/ALARMS/SHARED/AL_GROUP!$ROW=17/AL_DEF");
  // A table that no node registered raises no error: the path stops after the folder, with its
  // slash.
  EXPECT_EQ(pump_->ReturnRecordPath("ALARMS/SHARED/NONE"), "C:\\APPS\\PLANT1/ALARMS/SHARED/");
  // The search goes from a node up to its ancestors and ignores case; it does not go down, so
  // Station does not see Pump's table.
  EXPECT_TRUE(pump_->TableExists("alarms/shared/al_group"));
  EXPECT_FALSE(station_->TableExists("ALARMS/SHARED/AL_DEF"));
}

// A slash separates levels and an exclamation mark starts a row suffix, so a variable value
// holding either would change the shape of the path. The GUID is in braces too but is no variable
// reference, and must come through unchanged.
TEST_F(TableRegistry, ReferencesInThePathAreReplacedFiltered) {
  add_variable(station_->get_Variables(), "Area", "north/a!b");
  const std::string guid = "{0B8E5F6A-1C2D-4E3F-8A9B-0C1D2E3F4A5B}";
  pump_->AddTable("", "ALARMS/SHARED/AL_{Area}" + guid, "");
  std::string path = pump_->ReturnRecordPath("ALARMS/SHARED/AL_{Area}" + guid);
  EXPECT_EQ(path.find("{Area}"), std::string::npos) << path;
  EXPECT_NE(path.find(guid), std::string::npos) << path;
  EXPECT_NE(path.find("AL_north"), std::string::npos) << path;
  // Only the part from AL_north on is checked, because the slashes before it belong to the path
  // itself.
  std::string level = path.substr(path.find("AL_north"));
  EXPECT_EQ(level.find_first_of("/!"), std::string::npos) << path;
}

// Registering a table that an ancestor already holds, here in another case, updates the ancestor's
// entry. Pump gets none, while Station's entry takes the new spelling and the parent AL_GROUP and
// keeps its row 4.
TEST_F(TableRegistry, RegistrationAlongALineOfAncestors) {
  station_->AddTable("", "AL_DEF", "");
  station_->SetAOIRowIdentifier("4", "AL_DEF");
  pump_->AddTable("AL_GROUP", "al_def", "");
  // Registrations are counted from 1, so an upper bound of 0 means that the node has none.
  EXPECT_EQ(pump_->get_Tables().array().ubound(), 0);
  EXPECT_EQ(com::CStr(station_->get_Tables().array().get({1})), "al_def");
  EXPECT_EQ(com::CStr(station_->get_ParentTables().array().get({1})), "AL_GROUP");
  EXPECT_EQ(com::CStr(station_->get_TableRowIDs().array().get({1})), "4");

  pump_->SetAOIRowIdentifier("9", "");  // no registrations: resized only
  EXPECT_EQ(pump_->get_TableRowIDs().array().ubound(), 0);
  // A row for a table that is not registered is dropped without an error, and Station's row stays
  // 4.
  pump_->SetAOIRowIdentifier("9", "NOT/REGISTERED");
  EXPECT_EQ(com::CStr(station_->get_TableRowIDs().array().get({1})), "4");

  // The index starts at -1 so that the 0 expected after the failed search can only have been
  // written by FindTable. In the same way the owner still holds Station from the first search and
  // must be cleared.
  com::Ptr<AOIObject> owner;
  int32_t index = -1;
  pump_->FindTable("AL_DEF", owner, index);
  EXPECT_EQ(owner.get(), station_.get());
  EXPECT_EQ(index, 1);
  pump_->FindTable("ALARMS/SHARED/AL_DEF", owner, index);  // whole table texts are compared
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(index, 0);
}

// A level is the last part of the table path, followed by !$ROW= and the row only when the row is
// not blank. The field text given to AddTable does not show in it.
TEST_F(TableRegistry, LevelTextOfARegistration) {
  const struct {
    const char *row_id;
    std::string level;
  } cases[] = {{"5", "AL_DEF!$ROW=5"}, {"   ", "AL_DEF"}, {"", "AL_DEF"}};
  for (const auto &c : cases) {
    // Each case gets a node of its own, so its registration is number 1 and number 2 lies past the
    // end, which raises the subscript error.
    com::Ptr<AOIObject> node = root_->AddChild(make_template(std::string("T") + c.row_id), handle_);
    node->AddTable("", "ALARMS/SHARED/AL_DEF", "NAME='a',DESC='b'");
    node->SetAOIRowIdentifier(c.row_id, "");
    EXPECT_EQ(node->ReturnCDBPath(com::Variant(int32_t{1})), c.level) << c.row_id;
    EXPECT_EQ(error_of([&] { node->ReturnCDBPath(com::Variant(int32_t{2})); }), com::err::subscript);
  }
}

// A file template without record fields still answers a two-part array with the upper bound 0 for
// its entries, so a loop from 1 to that bound runs zero times.
TEST_F(TableRegistry, FieldArraysOfTheTemplate) {
  com::Ptr<templatelib::AOObject> file = make_template("Report", qv::AOQorvFile);
  com::Ptr<AOIObject> node = root_->AddChild(file, handle_);
  for (const com::Variant &fields : {node->RecordFieldValuesAs2DArray(), node->RecordFieldAttributesAs2DArray()}) {
    EXPECT_EQ(fields.array().ubound(1), 2);
    EXPECT_EQ(fields.array().ubound(2), 0);
  }
}

// The escapes {% and %} turn into $Asc(123) and $Asc(125), the character codes of the braces,
// while the reference {Tag} stays for a later replacement. The comma inside the quotes does not
// split the text, so there are two fields and not three, and the quotes themselves are dropped.
TEST_F(TableRegistry, FieldArraysOfARecordTemplateHoldItsEscapedBraces) {
  com::Ptr<templatelib::AOObject> record = make_template("Level");
  record->get_Properties()->Add("RecordFieldValues", "NAME='{Tag}_{%raw%}', DESC='Tank, main'");
  record->get_Properties()->Add("RecordFieldAttributes", "NAME=KEY");
  com::Ptr<AOIObject> node = root_->AddChild(record, handle_);
  com::Variant values = node->RecordFieldValuesAs2DArray();
  ASSERT_EQ(values.array().ubound(2), 2);
  EXPECT_EQ(cell(values, 1, 1), "NAME");
  EXPECT_EQ(cell(values, 2, 1), "{Tag}_$Asc(123)raw$Asc(125)");
  EXPECT_EQ(cell(values, 1, 2), "DESC");
  EXPECT_EQ(cell(values, 2, 2), "Tank, main");
  com::Variant attributes = node->RecordFieldAttributesAs2DArray();
  ASSERT_EQ(attributes.array().ubound(2), 1);
  EXPECT_EQ(cell(attributes, 1, 1), "NAME");
  EXPECT_EQ(cell(attributes, 2, 1), "KEY");
}

// The first answer for a key stays. Station's second answer is not added, and Pump adds none
// because its parent already has one; trailing blanks in the key make no difference.
TEST_F(TableRegistry, RememberedFileAnswers) {
  station_->AddFileResponse("{A}  ", qv::AOUserResponseFile, "/data/a.csv", com::Variant("Feed"));
  station_->ApplyUserResponse("{A}  ", qv::AOUserResponseFile, "/data/other.csv", "Feed", "");
  EXPECT_EQ(station_->get_FileResponses().array().ubound(2), 1);
  pump_->ApplyUserResponse("{A}", qv::AOUserResponseFile, "/data/b.csv", "Feed", "");
  EXPECT_EQ(pump_->get_FileResponses().array().ubound(2), 0);
  // A search by key climbs to the ancestors but needs the exact case and the same kind of answer;
  // otherwise it returns the marker for no value.
  EXPECT_EQ(pump_->FindFileResponse(com::Variant("{A}"), qv::AOUserResponseFile), "/data/a.csv");
  EXPECT_EQ(pump_->FindFileResponse(com::Variant("{a}"), qv::AOUserResponseFile), templatelib::no_value_marker);
  EXPECT_EQ(pump_->FindFileResponse(com::Variant("{A}"), qv::AOUserRespParentTable), templatelib::no_value_marker);
  // A search by name is the other way round: it ignores case and outer blanks but looks at the
  // node alone, so Pump finds nothing.
  EXPECT_EQ(station_->FindFileResponseByName(" feed "), "/data/a.csv");
  EXPECT_EQ(pump_->FindFileResponseByName("Feed"), "");
  EXPECT_EQ(cell(station_->get_FileResponses(), 2, 1), "0");
}

// Of the two kinds tried, only the parent table kind registers: the key T becomes the table, the
// value P its parent and the last argument its row. The answer of kind 3 leaves no trace.
TEST_F(TableRegistry, ParentRecordAnswerRegistersTheTable) {
  pump_->ApplyUserResponse("T", 3, "P", "NAME='x'", "12");
  EXPECT_FALSE(pump_->TableExists("T"));
  pump_->ApplyUserResponse("T", qv::AOUserRespParentTable, "P", "NAME='x'", "12");
  EXPECT_EQ(com::CStr(pump_->get_Tables().array().get({1})), "T");
  EXPECT_EQ(com::CStr(pump_->get_ParentTables().array().get({1})), "P");
  EXPECT_EQ(com::CStr(pump_->get_TableRowIDs().array().get({1})), "12");
  com::Ptr<AOIObject> child = pump_->AddChild(make_template("Valve"), handle_);
  EXPECT_TRUE(child->TableExists("t"));
}

// The file of a variable is looked for in a fixed order, and each step below adds a source that
// outranks the ones before it: the located file, an answer at the root, an answer at the nearer
// Station, and the file name of the variable passed in. For a located file the first one
// remembered stays.
TEST_F(TableRegistry, LocatedFilesAndVariableFiles) {
  pump_->RememberLocatedFile("Feed", "/data/first.csv");
  pump_->RememberLocatedFile("Feed", "/data/second.csv");
  EXPECT_EQ(pump_->ReturnLocatedFile("Feed"), "/data/first.csv");
  EXPECT_EQ(pump_->ReturnLocatedFile("Never"), "");
  EXPECT_EQ(pump_->ReturnVariableFileName(nullptr, "Feed"), "/data/first.csv");

  root_->AddFileResponse("{R}", qv::AOUserResponseFile, "/data/root.csv", com::Variant("Feed"));
  EXPECT_EQ(pump_->ReturnVariableFileName(nullptr, "Feed"), "/data/root.csv");

  station_->AddFileResponse("{S}", qv::AOUserResponseFile, "/data/station.csv", com::Variant("Feed"));
  EXPECT_EQ(pump_->ReturnVariableFileName(nullptr, "Feed"), "/data/station.csv");

  com::Ptr<qv::I_AOTVariable> own = add_variable(pump_->get_Variables(), "Feed", "", 2);
  own->get_DataSource()->put_FileName("/data/own.csv");
  EXPECT_EQ(pump_->ReturnVariableFileName(own, "ignored"), "/data/own.csv");
  EXPECT_EQ(pump_->ReturnVariableFileName(nullptr, "feed"), "/data/station.csv");  // names match exactly
}

// The directory really exists here and holds a qvapp.id file. Only Pump is pointed at it, so the
// start of the path comes from the node that is asked, not from Station, whose table supplies the
// middle level.
TEST_F(TableRegistry, NativeApplicationDirectoryKeepsItsCase) {
  std::filesystem::path application = std::filesystem::path(::testing::TempDir()) / "Plant_Mixed";
  std::filesystem::create_directories(application);
  // The unnamed stream closes at the end of this statement, so the file is complete before Pump is
  // given the directory.
  std::ofstream(application / "qvapp.id") << "";
  pump_->put_Qvapp(application.string());
  station_->AddTable("", "ALARMS/SHARED/AL_GROUP", "");
  station_->SetAOIRowIdentifier("17", "");
  pump_->AddTable("ALARMS/SHARED/AL_GROUP", "ALARMS/SHARED/AL_DEF", "");
  EXPECT_EQ(pump_->ReturnRecordPath("ALARMS/SHARED/AL_DEF"), application.string() + "/ALARMS/SHARED/AL_GROUP!$ROW=17/AL_DEF");
  std::filesystem::remove_all(application);
}

}  // namespace
