// Modifying instances: the values a client leaves waiting in an instance's variable values are
// stored in its rows and stop waiting.
#include "instance_services_fixture.h"
#include "instances/AOTVarInstances.h"
#include "instances/IObject.h"

namespace instancetest {
namespace {

class InstanceModification : public InstanceServicesTest {
 protected:
  InstanceModification() {
    object_->put_Qvapp(app_);
    object_->put_InstanceID("{I1}");
    instance_ = object_->get_Instances()->Add("2", 2, "Tank", "", 0);
    instance_->putref_TemplateVariableInstances(values_);
    sql("INSERT INTO TVariableValues VALUES ('{I1}', 2, 'Size', '10', '{S}')");
    sql("INSERT INTO TVariableValues VALUES ('{I1}', 2, 'Note', 'old', '{N}')");
    sql("INSERT INTO TVariableValues VALUES ('{I1}', 2, 'Flow', 'f', '{F}')");
    sql("INSERT INTO TVariableValues VALUES ('{I1}', 1, 'Size', '1', '{S}')");
    sql("INSERT INTO TVariableValues VALUES ('{I2}', 2, 'Size', '9', '{S}')");
  }
  // An entry as GetIObject hands it out, with a value waiting when one is given.
  void entry(const std::string &name, const std::string &id, const std::string &value,
             const std::optional<std::string> &waiting = std::nullopt) const {
    const com::Ptr<qv::I_AOTVarInstance> item = values_->Add(name, value, id);
    if (waiting) item->put_NewValue(*waiting);
  }
  // Value, and NewValue ("-" for nothing waiting), of the entry of that variable.
  std::string held(const std::string &id) const {
    const com::Ptr<qv::I_AOTVarInstance> item = values_->get_Item(com::Variant(id));
    const std::string waiting = item->get_NewValue();
    return item->get_Value() + "/" + (waiting == templatelib::no_value_marker ? "-" : waiting);
  }
  Rows stored() const {
    return rows(database(), "SELECT InstanceID, InstanceNumber, TVariableName, TVariableValue FROM TVariableValues "
                            "ORDER BY rowid");
  }

  com::Ptr<templatelib::IObject> object_ = com::make<templatelib::IObject>();
  com::Ptr<qv::I_Instance> instance_;
  com::Ptr<templatelib::AOTVarInstances> values_ = com::make<templatelib::AOTVarInstances>();
};

TEST_F(InstanceModification, WaitingValuesAreStoredInTheInstancesRowsAndStopWaiting) {
  entry("Size", "{S}", "10", "12");
  entry("Note", "{N}", "old", "");
  entry("Flow", "{F}", "f");
  entry("Level", "{L}", "", "3");
  EXPECT_TRUE(server_->UpdateTVariableValues(object_, instance_));
  EXPECT_EQ(stored(), (Rows{"{I1}|2|Size|12", "{I1}|2|Note|", "{I1}|2|Flow|f", "{I1}|1|Size|1", "{I2}|2|Size|9"}));
  EXPECT_EQ(held("{S}"), "12/-");
  EXPECT_EQ(held("{N}"), "/-");
  EXPECT_EQ(held("{F}"), "f/-");
  // A value without a row stays waiting; no row is added for it.
  EXPECT_EQ(held("{L}"), "/3");

  // Stored once: the same object again stores nothing.
  sql("UPDATE TVariableValues SET TVariableValue = 'outside' WHERE TVariableName = 'Size' AND InstanceID = '{I1}' "
      "AND InstanceNumber = 2");
  EXPECT_FALSE(server_->UpdateTVariableValues(object_, instance_));
  EXPECT_EQ(stored()[0], "{I1}|2|Size|outside");
}

TEST_F(InstanceModification, NothingIsStoredWithoutAnOpenDatabaseOrWhenTheRowIsRefused) {
  entry("Size", "{S}", "10", "12");
  const std::string other = dir_ / "other";
  std::filesystem::copy(app_, other, std::filesystem::copy_options::recursive);
  object_->put_Qvapp(other);
  EXPECT_FALSE(server_->UpdateTVariableValues(object_, instance_));
  EXPECT_EQ(held("{S}"), "10/12");

  object_->put_Qvapp(app_);
  refuse_writes("TVariableValues");
  EXPECT_FALSE(server_->UpdateTVariableValues(object_, instance_));
  EXPECT_EQ(stored()[0], "{I1}|2|Size|10");
  EXPECT_EQ(held("{S}"), "10/12");
}

}  // namespace
}  // namespace instancetest
