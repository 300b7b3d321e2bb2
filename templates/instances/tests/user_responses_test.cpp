// The answers the server keeps per instance in UserResponses, and how they come back into a new
// generation tree of the instance; the stored variable values and the owners of records.
#include <fstream>

#include "com/array.h"
#include "com/create.h"
#include "interfaces/template_data.h"
#include "instance_services_fixture.h"

namespace instancetest {
namespace {

using UserResponses = InstanceServicesTest;

// The key is the instance, the item and the kind of answer together. The second call differs from
// the first in its kind and the third in its instance, so both add rows; the fourth repeats the
// first key and overwrites the value and both extra columns, leaving three rows from four calls.
TEST_F(UserResponses, AnAnswerGivenAgainReplacesTheOneOfItsKey) {
  server_->RememberUserResponse(app_, "{I1}", "{V}", qv::AOUserResponseFile, "/data/a.txt", "", "");
  server_->RememberUserResponse(app_, "{I1}", "{V}", qv::AOUserRespParentTable, "ALARMS/SHARED", "F='a'", "4");
  server_->RememberUserResponse(app_, "{I2}", "{V}", qv::AOUserResponseFile, "/data/other.txt", "", "");
  server_->RememberUserResponse(app_, "{I1}", "{V}", qv::AOUserResponseFile, "/data/b.txt", "B", "x");
  EXPECT_EQ(responses(),
            (Rows{"{I1}|{V}|0|/data/b.txt|B|x", "{I1}|{V}|1|ALARMS/SHARED|F='a'|4", "{I2}|{V}|0|/data/other.txt||"}));
}

// The copy is an application with a database file of its own that the server has not opened.
// Remembering an answer for it must neither fail nor write.
TEST_F(UserResponses, NothingIsWrittenOrReadWithoutAnOpenDatabase) {
  const std::string other = dir_ / "other";
  std::filesystem::copy(app_, other, std::filesystem::copy_options::recursive);
  server_->RememberUserResponse(other, "{I1}", "{V}", qv::AOUserResponseFile, "/data/a.txt", "", "");
  EXPECT_EQ(rows(other + "/APPOBJ/AOInstances.mdb", "SELECT * FROM UserResponses"), Rows{});

  // This row goes straight into the copy's file, so there is an answer that could be loaded;
  // without it the last check would pass on an empty table.
  change(other + "/APPOBJ/AOInstances.mdb",
         "INSERT INTO UserResponses VALUES ('{TANK-INSTANCE}', 'ALARMS/SHARED/AL_GROUP', 1, '', '', '7')");
  // Loading takes the application from the node, so the node has to be moved to the copy first.
  tank_->put_Qvapp(other);
  server_->LoadUserResponses(tank_);
  EXPECT_FALSE(tank_->TableExists("ALARMS/SHARED/AL_GROUP"));
}

// An instance ID of blanks counts as not given, and the node's own {TANK-INSTANCE} is used. A
// stored row of kind 1 comes back as a table registration with its row, one of kind 0 as a file
// answer, and NULL in the unused columns does not stop either.
TEST_F(UserResponses, ABlankInstanceIDLoadsTheNodesOwnAnswers) {
  sql("INSERT INTO UserResponses VALUES ('{TANK-INSTANCE}', 'ALARMS/SHARED/AL_GROUP', 1, '', NULL, '7')");
  sql("INSERT INTO UserResponses VALUES ('{TANK-INSTANCE}', '{V}', 0, '/data/v.txt', 'Feed', NULL)");
  sql("INSERT INTO UserResponses VALUES ('{OTHER}', 'ALARMS/SHARED/AL_DEF', 1, '', '', '8')");
  server_->LoadUserResponses(tank_, "   ");
  EXPECT_TRUE(tank_->TableExists("ALARMS/SHARED/AL_GROUP"));
  EXPECT_EQ(com::CStr(tank_->get_TableRowIDs().array().get({1})), "7");
  EXPECT_FALSE(tank_->TableExists("ALARMS/SHARED/AL_DEF"));
  EXPECT_EQ(tank_->FindFileResponse(com::Variant("{V}"), qv::AOUserResponseFile), "/data/v.txt");

  // A given ID is followed even though it is not the node's own: the answers of {OTHER} are loaded
  // into the same node.
  server_->LoadUserResponses(tank_, "{OTHER}");
  EXPECT_TRUE(tank_->TableExists("ALARMS/SHARED/AL_DEF"));
}

// Name=Value@BaseID of each item, in order; "none" for Nothing.
std::string listed(const com::Ptr<qv::I_AOTVarInstances> &values) {
  if (!values) return "none";
  std::string text;
  for (int32_t i = 1; i <= values->get_Count(); ++i) {
    const com::Ptr<qv::I_AOTVarInstance> item = values->get_Item(com::Variant(i));
    text += (i > 1 ? " " : "") + item->get_Name() + "=" + item->get_Value() + "@" + item->get_BaseID();
  }
  return text;
}

com::Variant names(const std::vector<std::string> &list) {
  // The bounds run from 0 to the number of names and element 0 stays unset: Size and Note give 0
  // to 2 with Size at 1 and Note at 2, and an empty list still gives a valid array with element 0
  // alone.
  com::Array array(com::VarType::Variant, {{0, static_cast<int32_t>(list.size())}});
  for (size_t i = 0; i < list.size(); ++i) array.set({static_cast<int32_t>(i + 1)}, com::Variant(list[i]));
  return com::Variant(std::move(array));
}

// The first reading takes one numbered instance, the second all instances under an ID. A stored
// NULL reads as an empty value, which still makes an item.
TEST_F(UserResponses, StoredValuesAreReadByInstanceOrByNameOverAllInstances) {
  sql("INSERT INTO TVariableValues VALUES ('{I1}', 1, 'Size', '10', '{S}')");
  sql("INSERT INTO TVariableValues VALUES ('{I1}', 1, 'Note', NULL, '{N}')");
  sql("INSERT INTO TVariableValues VALUES ('{I1}', 2, 'Size', '20', '{S}')");
  sql("INSERT INTO TVariableValues VALUES ('{I1}', 2, 'Note', NULL, '{N}')");
  sql("INSERT INTO TVariableValues VALUES ('{I2}', 1, 'Size', '30', '{S}')");
  EXPECT_EQ(listed(server_->ReturnTVariableValues(app_, "{I1}", 2)), "Size=20@{S} Note=@{N}");
  // An instance without values has none, not an empty list.
  EXPECT_EQ(listed(server_->ReturnTVariableValues(app_, "{I1}", 3)), "none");

  // Element 0 is never a name; a value the same in every instance is one item.
  EXPECT_EQ(listed(server_->ReturnTVariableValuesByName(app_, "{I1}", names({}))), "none");
  // Instances 1 and 2 both hold NULL for Note, so the two rows become one item.
  EXPECT_EQ(listed(server_->ReturnTVariableValuesByName(app_, "{I1}", names({"Note"}))), "Note=@{N}");
  // {I2} has no row for Note, so the name is left out instead of being listed with an empty value.
  EXPECT_EQ(listed(server_->ReturnTVariableValuesByName(app_, "{I2}", names({"Size", "Note"}))), "Size=30@{S}");
  EXPECT_EQ(listed(server_->ReturnTVariableValuesByName(app_, "{I3}", names({"Size"}))), "none");
}

// A stored value is returned only if its row belongs to the node's instance ID and number and the
// template has a matching variable of kind 0.
TEST_F(UserResponses, TheValuesReadByIdentifierAreThoseOfTheNodesInstanceForItsEnteredValues) {
  auto variable = [this](const std::string &name, int32_t kind) {
    auto source = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
    source->put_Kind(kind);
    auto presentation = com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation");
    // The identifier is the name in braces, the same text as in the last column of the rows
    // inserted below.
    tank_template_->get_Variables()->Add(name, com::Variant("{" + name + "}"), com::Variant::missing(), source,
                                         presentation, "");
  };
  EXPECT_EQ(listed(server_->ReturnTVariableValuesByID(tank_)), "none");
  variable("Feed", 1);
  sql("INSERT INTO TVariableValues VALUES ('{TANK-INSTANCE}', 1, 'Feed', 'f1', '{Feed}')");
  // Feed has a stored row, but its variable is of kind 1, so there is still nothing to return.
  EXPECT_EQ(listed(server_->ReturnTVariableValuesByID(tank_)), "none");

  variable("Size", 0);
  variable("Note", 0);
  sql("INSERT INTO TVariableValues VALUES ('{TANK-INSTANCE}', 1, 'Note', 'n1', '{Note}')");
  sql("INSERT INTO TVariableValues VALUES ('{TANK-INSTANCE}', 2, 'Size', 's2', '{Size}')");
  sql("INSERT INTO TVariableValues VALUES ('{OTHER}', 1, 'Size', 'other', '{Size}')");
  sql("INSERT INTO TVariableValues VALUES ('{TANK-INSTANCE}', 1, 'Size', 's1', '{Size}')");
  // The rows of instance 2 and of {OTHER} are passed over, and so is Feed. The items do not follow
  // the order in which the variables were added, since Size was added before Note.
  EXPECT_EQ(listed(server_->ReturnTVariableValuesByID(tank_)), "Note=n1@{Note} Size=s1@{Size}");
  // With the number 3 the same node matches no row, and the answer is Nothing, not an empty list.
  tank_->put_Instance(3);
  EXPECT_EQ(listed(server_->ReturnTVariableValuesByID(tank_)), "none");
}

// Owners are told apart by the ID in the first column, not by the instance number. {R1} is held
// twice, but both times under {I1}, so it is not shared; {R2} is held under {I1} and {I2} and is.
// A row that nobody holds, {R0}, is not shared either.
TEST_F(UserResponses, ARecordIsSharedWhenTwoObjectsHoldItOrWhenThatCannotBeTold) {
  sql("INSERT INTO RowIDs VALUES ('{I1}', 1, 'ALMGRP', '{R1}', 'ALARM/SHARED/ALMGRP')");
  sql("INSERT INTO RowIDs VALUES ('{I1}', 2, 'ALMGRP', '{R1}', 'ALARM/SHARED/ALMGRP')");
  sql("INSERT INTO RowIDs VALUES ('{I1}', 3, 'ALMGRP', '{R2}', 'ALARM/SHARED/ALMGRP')");
  sql("INSERT INTO RowIDs VALUES ('{I2}', 1, 'ALMGRP', '{R2}', 'ALARM/SHARED/ALMGRP')");
  EXPECT_FALSE(server_->ReturnRecordOwners(app_, "ALMGRP", "{R0}"));
  EXPECT_FALSE(server_->ReturnRecordOwners(app_, "ALMGRP", "{R1}"));
  EXPECT_TRUE(server_->ReturnRecordOwners(app_, "ALMGRP", "{R2}"));

  // The file exists but is no database, so the owners cannot be read. The result is then true,
  // which keeps a caller from taking the record for one with a single owner.
  const std::string broken = dir_ / "broken";
  std::filesystem::create_directories(broken + "/APPOBJ");
  std::ofstream(broken + "/APPOBJ/AOInstances.mdb") << "no database";
  // The answers to message boxes are set before the call, because the failing read happens inside
  // it.
  answer({"msgbox 1", "msgbox 1", "msgbox 1"});
  EXPECT_TRUE(server_->ReturnRecordOwners(broken, "ALMGRP", "{R1}"));
}

}  // namespace
}  // namespace instancetest
