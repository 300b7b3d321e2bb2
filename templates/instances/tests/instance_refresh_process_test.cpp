// Refreshing and modifying instances that the creation members made, called as clients call them
// (through IAOServer), with the configuration database server, the table-change hub and a client
// of the application-object hub each in its own process: the records of a record template Group
// in the alarm groups of a copy of the sample, rewritten under its duplicate rule, given up and
// made anew as the disable condition changes, and a shared text file that follows its enabled
// instances.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ado/command.h"
#include "com/prompt.h"
#include "feedback_log.h"
#include "record_generation_fixture.h"
#include "table_filler.h"

namespace instancetest {
namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

constexpr const char *root_path = "AObjectInstancesRoot||1";

class RefreshProcess : public RecordGeneration {
 protected:
  RefreshProcess() { feedback_->listen(server_); }

  // A stored template of that kind (base name base_name) with those properties and the constant
  // variables DESC ("d"), HORN ("OFF") and MODE ("ON"); instance 2 is disabled while MODE is OFF.
  com::Ptr<qv::IAOObject> stored(const std::string &name, int32_t kind, const std::string &base_name,
                                 const Settings &properties) {
    std::string description;
    com::Ptr<qv::IAOObject> made = client_->Create(app_, name, "", kind, com::Variant(1), base_name, description, "",
                                                   "", "", "{MODE}{InstanceNumber}", "OFF2", 0, 1);
    for (const auto &[property, value] : properties) {
      made->get_Properties()->get_Item(com::Variant(property))->put_Value(value);
    }
    for (const auto &[variable, value] : Settings{{"DESC", "d"}, {"HORN", "OFF"}, {"MODE", "ON"}}) {
      add_variable(made, variable, data_source(constant_kind, 0, value));
    }
    EXPECT_TRUE(client_->UpdateObject(made));
    return made;
  }
  // The template Group (base name GRP) writing the group G<instance number> under that duplicate
  // rule.
  void group_template(const std::string &rule) {
    group_ = stored("Group", qv::AOQorvRecord, "GRP",
                    {{"TablePath", groups_table},
                     {"RecordFieldValues", "GROUP=G{InstanceNumber},DESCR={DESC},HORN={HORN},PRIORITY=5"},
                     {"DuplicateRecordAction", rule},
                     {"DuplicateRecordFields", "GROUP"}});
  }
  // Group made into an object of three instances by a client; the object's InstanceID.
  std::string groups_made(const std::string &rule) {
    group_template(rule);
    return create("Group");
  }
  std::string create(const std::string &name) {
    const std::string id = create_instances(name, 3);
    EXPECT_FALSE(id.empty()) << name;
    return id;
  }
  // Changes a property of the stored template Group.
  void set_group(const std::string &property, const std::string &value) {
    group_->get_Properties()->get_Item(com::Variant(property))->put_Value(value);
    EXPECT_TRUE(client_->UpdateObject(group_));
  }
  // Stores another constant value for the variable.
  void set_constant(const std::string &variable, const std::string &value) const {
    ado::Connection connection;
    connection.Open(database());
    ado::Command(connection, "UPDATE ClassTVariableDefinitions SET DataSource = ? WHERE TVariableName = ?")
        .Append(com::Variant(data_source(constant_kind, 0, value)))
        .Append(com::Variant(variable))
        .Execute();
  }

  void refresh(const std::string &id) {
    bool feedback = false;
    client_->RefreshIObject(app_, nullptr, id, "", feedback);
  }
  com::Ptr<qv::IAOIObject> object(const std::string &id) {
    bool instances = true, variables = true, opc_items = false;
    return client_->GetIObject(app_, id, "", "", 0, instances, variables, opc_items);
  }
  static com::Ptr<qv::IAOTVarInstance> value_of(const com::Ptr<qv::IAOIObject> &object, int32_t number,
                                               const std::string &variable) {
    const com::Ptr<qv::IAOTVarInstances> values =
        object->get_Instances()->get_ItemByIndex(com::Variant(number))->get_TemplateVariableInstances();
    for (int32_t i = 1; i <= values->get_Count(); ++i) {
      if (values->get_Item(com::Variant(i))->get_Name() == variable) return values->get_Item(com::Variant(i));
    }
    ADD_FAILURE() << "no value of " << variable;
    return nullptr;
  }

  // The stored values of a variable of the object, in instance order.
  Rows stored_values(const std::string &id, const std::string &variable) const {
    return rows(database(), "SELECT TVariableValue FROM TVariableValues WHERE InstanceID = '" + id +
                                "' AND TVariableName = '" + variable + "' ORDER BY InstanceNumber");
  }
  // Each instance of the object as "<number>|<InstanceDisabled>".
  Rows details(const std::string &id) const {
    return rows(database(), "SELECT InstanceNumber, InstanceDisabled FROM InstanceDetails WHERE InstanceID = '" + id +
                                "' ORDER BY InstanceNumber");
  }
  // Deletes the alarm group of that row through the table library, as a program outside the
  // system would.
  void delete_outside(const std::string &row) const {
    cdbserver::testing::TableFiller filler(qorv_, app_, "alarm.ac");
    filler.remove(filler.header("ALMGRP"), row);
  }
  // An instance event as the hub's client logs it: dispid 1 refreshed, 2 created, 3 deleted; the
  // object below the root unless the ancestry is given.
  static std::string heard_event(int32_t dispid, const std::string &id, int32_t number,
                                 const std::string &ancestry = root_path) {
    return std::to_string(dispid) + "(3):<" + id + ">,<" + std::to_string(number) + ">," + ancestry + "\n";
  }

  static constexpr int32_t constant_kind = 5;
  com::Ptr<qv::IAOObject> group_;
  Log log_;
  com::Ptr<FeedbackLog> feedback_ = com::make<FeedbackLog>(log_);
};

TEST_F(RefreshProcess, UnderRuleZeroEachRecordIsUpdatedInPlaceAndOnlyTheWholeObjectsRefreshIsAnnounced) {
  const std::string id = groups_made("0");
  const Rows records = records_of(id);
  ASSERT_EQ(records.size(), 3u);
  set_group("RecordFieldValues", "GROUP=G{InstanceNumber},DESCR=new {DESC},HORN={HORN},PRIORITY=5");
  events();
  const com::Variant hub = listener();
  refresh(id);
  EXPECT_EQ(records_of(id), records);
  EXPECT_EQ(added_groups(), (Rows{"G1|new d|new", "G2|new d|new", "G3|new d|new"}));
  EXPECT_EQ(ids(events()), (std::vector<std::string>{"2", "2", "2"}));
  EXPECT_EQ(heard_before_marker(hub), heard_event(1, id, 1) + heard_event(1, id, 2) + heard_event(1, id, 3));

  set_group("RecordFieldValues", "GROUP=G{InstanceNumber},DESCR=one {DESC},HORN={HORN},PRIORITY=5");
  heard_before_marker(hub);  // the template's storing
  bool feedback = false;
  client_->RefreshIObjectInstance(app_, "", id, 2, feedback);
  EXPECT_EQ(records_of(id), records);
  EXPECT_EQ(added_groups(), (Rows{"G1|new d|new", "G2|one d|new", "G3|new d|new"}));
  EXPECT_EQ(ids(events()), std::vector<std::string>{"2"});
  EXPECT_EQ(heard_before_marker(hub), "");

  // Named by its qualified name, the instance part of the last level its key.
  client_->RefreshIObjectInstance(app_, "GRP.3", "", 0, feedback);
  EXPECT_EQ(added_groups(), (Rows{"G1|new d|new", "G2|one d|new", "G3|one d|new"}));
  EXPECT_EQ(ids(events()), std::vector<std::string>{"2"});
}

TEST_F(RefreshProcess, AGroupThatBecameAnothersTakesItsRecordAndTheOldOneGoesUnlessAnotherObjectHoldsIt) {
  const std::string id = groups_made("2");
  const Rows before = records_of(id);
  ASSERT_EQ(before.size(), 3u);
  // Another template's object takes instance 3's group under rule 1, holding its record too.
  com::Ptr<qv::IAOObject> other_template = stored_template("Other", "GROUP=G3,DESCR=other,HORN=OFF,PRIORITY=5");
  other_template->get_Properties()->get_Item(com::Variant("DuplicateRecordAction"))->put_Value("1");
  ASSERT_TRUE(client_->UpdateObject(other_template));
  const std::string other = create("Other");
  ASSERT_EQ(sorted(records_of(other)), (Rows{before[2], before[2], before[2]}));
  events();

  set_group("RecordFieldValues", "GROUP=G1,DESCR=one,HORN=OFF,PRIORITY=5");
  refresh(id);
  EXPECT_EQ(records_of(id), (Rows{before[0], before[0], before[0]}));
  EXPECT_EQ(added_groups(), (Rows{"G1|one|new", "G3|d|new"}));
  // Instance 1's record updated in place, instance 2's old one deleted at once (its queued
  // deletion at the end finds it gone).
  EXPECT_EQ(ids(events()), (std::vector<std::string>{"2", "3"}));
}

TEST_F(RefreshProcess, ARecordDeletedOutsideIsWrittenAnewAndTheInstanceNamesIt) {
  const std::string id = groups_made("0");
  const Rows before = records_of(id);
  ASSERT_EQ(before.size(), 3u);
  delete_outside(before[1]);
  events();
  bool feedback = false;
  client_->RefreshIObjectInstance(app_, "", id, 2, feedback);
  const Rows after = records_of(id);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_NE(after[1], before[1]);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_EQ(added_groups(), (Rows{"G1|d|new", "G2|d|new", "G3|d|new"}));
  EXPECT_EQ(ids(events()), std::vector<std::string>{"1"});
}

TEST_F(RefreshProcess, AnInstanceThatBecomesDisabledGivesUpItsRecordAndIsMadeAnewWhenEnabledAgain) {
  const std::string id = groups_made("0");
  const Rows before = records_of(id);
  ASSERT_EQ(before.size(), 3u);
  events();
  const com::Variant hub = listener();

  set_constant("MODE", "OFF");
  refresh(id);
  EXPECT_EQ(heard_before_marker(hub),
            heard_event(1, id, 1) + heard_event(3, id, 2) + heard_event(2, id, 2) + heard_event(1, id, 3));
  EXPECT_EQ(records_of(id), (Rows{before[0], before[2]}));
  EXPECT_EQ(added_groups(), (Rows{"G1|d|new", "G3|d|new"}));
  EXPECT_EQ(details(id), (Rows{"1|0", "2|-1", "3|0"}));
  EXPECT_EQ(stored_values(id, "MODE"), (Rows{"OFF", "OFF", "OFF"}));

  set_constant("MODE", "ON");
  refresh(id);
  // The creation finds the instance in the object's list already, and announces it without it.
  EXPECT_EQ(heard_before_marker(hub), heard_event(1, id, 1) + "2(3):<" + id + ">,-," + root_path + "\n" +
                                          heard_event(2, id, 2) + heard_event(1, id, 3));
  const Rows after = records_of(id);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(added_groups(), (Rows{"G1|d|new", "G2|d|new", "G3|d|new"}));
  EXPECT_EQ(details(id), (Rows{"1|0", "2|0", "3|0"}));
  EXPECT_EQ(stored_values(id, "MODE"), (Rows{"ON", "ON", "ON"}));

  // Stored as enabled, the instance is refreshed as any other from now on.
  refresh(id);
  EXPECT_EQ(records_of(id), after);
  EXPECT_EQ(heard_before_marker(hub), heard_event(1, id, 1) + heard_event(1, id, 2) + heard_event(1, id, 3));
}

TEST_F(RefreshProcess, ModifyingTheValueThatDisablesOneInstanceRemovesItsRecordAndMakesItAgain) {
  const std::string id = groups_made("0");
  const Rows before = records_of(id);
  ASSERT_EQ(before.size(), 3u);
  events();
  const com::Variant hub = listener();
  // The instance found by its number and refreshed alone, from its stored values.
  auto modify = [&](const std::string &mode) {
    com::Ptr<qv::IAOIObject> groups_object = object(id);
    value_of(groups_object, 2, "MODE")->put_NewValue(mode);
    com::Ptr<qv::IAOInstance> none;
    int32_t number = 2;
    std::string key;
    bool feedback = false;
    return client_->ModifyIObjectInstance(groups_object, none, number, key, feedback);
  };

  EXPECT_EQ(modify("OFF"), id);
  EXPECT_EQ(heard_before_marker(hub), heard_event(3, id, 2) + heard_event(2, id, 2));
  EXPECT_EQ(records_of(id), (Rows{before[0], before[2]}));
  EXPECT_EQ(ids(events()), std::vector<std::string>{"3"});
  EXPECT_EQ(details(id), (Rows{"1|0", "2|-1", "3|0"}));
  EXPECT_EQ(stored_values(id, "MODE"), (Rows{"ON", "OFF", "ON"}));

  EXPECT_EQ(modify("ON"), id);
  EXPECT_EQ(heard_before_marker(hub), "2(3):<" + id + ">,-," + root_path + "\n" + heard_event(2, id, 2));
  EXPECT_EQ(records_of(id).size(), 3u);
  EXPECT_EQ(added_groups(), (Rows{"G1|d|new", "G2|d|new", "G3|d|new"}));
  EXPECT_EQ(details(id), (Rows{"1|0", "2|0", "3|0"}));
}

TEST_F(RefreshProcess, TheObjectsBelowEachInstanceAreRefreshedAfterIt) {
  std::string description;
  com::Ptr<qv::IAOObject> station =
      client_->Create(app_, "Station", "", qv::AOApplicationObject, com::Variant(1), "ST", description, "", "", "", "",
                      "", 0, 1);
  ASSERT_TRUE(client_->UpdateObject(station));
  group_template("0");
  client_->AddChildObject(app_, station->get_ID(), station->get_ID(), "", group_->get_ID(), "");
  const std::string id = create_instances("Station", 2);
  ASSERT_FALSE(id.empty());
  std::vector<std::string> children;
  for (int32_t n = 1; n <= 2; ++n) {
    const com::Ptr<qv::IAOIObjects> below = client_->ReturnIChildren(app_, id, n);
    ASSERT_EQ(below->get_Count(), 1) << n;
    children.push_back(below->get_Item(com::Variant(1))->get_InstanceID());
  }
  set_group("RecordFieldValues", "GROUP=G{InstanceNumber},DESCR=new,HORN={HORN},PRIORITY=5");
  events();
  const com::Variant hub = listener();
  refresh(id);
  const std::string below_first = std::string(root_path) + "||" + id + "||1";
  const std::string below_second = std::string(root_path) + "||" + id + "||2";
  EXPECT_EQ(heard_before_marker(hub), heard_event(1, id, 1) + heard_event(1, children[0], 1, below_first) +
                                          heard_event(1, id, 2) + heard_event(1, children[1], 2, below_second));
  EXPECT_EQ(added_groups(), (Rows{"G1|new|new", "G2|new|new"}));
  EXPECT_EQ(ids(events()), (std::vector<std::string>{"2", "2"}));
}

TEST_F(RefreshProcess, ACancelAtTheSecondInstanceLeavesTheFirstRefreshedAndTheRestAsTheyWere) {
  const std::string id = groups_made("0");
  events();
  set_group("RecordFieldValues", "GROUP=G{InstanceNumber},DESCR=new,HORN={HORN},PRIORITY=5");
  feedback_->asked = 0;
  feedback_->cancel_at = 2;
  log_.clear();
  refresh(id);
  EXPECT_EQ(log_, (Log{"ask Recalculating  GRP.1 ", "ask Recalculating  GRP.2 ", "end", "end"}));
  EXPECT_EQ(added_groups(), (Rows{"G1|new|new", "G2|d|new", "G3|d|new"}));
  EXPECT_EQ(ids(events()), std::vector<std::string>{"2"});
  EXPECT_EQ(server_->LastErrorNumber, 999);
  EXPECT_EQ(server_->LastErrorDescription, "Operation aborted");
}

TEST_F(RefreshProcess, ARefusedRewriteIsShownAndEndsTheRefresh) {
  const std::string id = groups_made("0");
  events();
  set_group("RecordFieldValues", "GROUP=G{InstanceNumber},DESCR=new,HORN=BAD,PRIORITY=5");
  answer({});
  refresh(id);
  const std::vector<std::string> asked = questions();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], box("Error updating Qorv Record for  Group ", com::prompt::ok_only | com::prompt::icon_critical,
                          "TemplateLib"));
  EXPECT_EQ(added_groups(), (Rows{"G1|d|new", "G2|d|new", "G3|d|new"}));
  EXPECT_EQ(ids(events()), std::vector<std::string>{});

  // Raised to a silent client once the action has ended, which raises the only EndFeedBack.
  client_->put_SilentMode(true);
  log_.clear();
  try {
    refresh(id);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 999);
    EXPECT_EQ(error.source(), "RefreshInstantiatedObject");
    EXPECT_EQ(error.description(), "Error updating Qorv Record for  Group ");
  }
  EXPECT_EQ(log_, (Log{"ask Recalculating  GRP.1 ", "end"}));
  EXPECT_EQ(server_->ServerActionCount, 0);
  EXPECT_EQ(added_groups(), (Rows{"G1|d|new", "G2|d|new", "G3|d|new"}));
}

TEST_F(RefreshProcess, ModifyingStoresOnlyTheWaitingValueAndGeneratesTheObjectAgain) {
  const std::string id = groups_made("0");
  events();
  const com::Variant hub = listener();
  com::Ptr<qv::IAOIObject> groups_object = object(id);
  value_of(groups_object, 2, "DESC")->put_NewValue("second");
  bool feedback = false;
  EXPECT_EQ(client_->ModifyIObject(groups_object, feedback), id);
  EXPECT_EQ(stored_values(id, "DESC"), (Rows{"d", "second", "d"}));
  EXPECT_EQ(value_of(groups_object, 2, "DESC")->get_NewValue(), templatelib::no_value_marker);
  EXPECT_EQ(added_groups(), (Rows{"G1|d|new", "G2|second|new", "G3|d|new"}));
  EXPECT_EQ(ids(events()), (std::vector<std::string>{"2", "2", "2"}));
  EXPECT_EQ(heard_before_marker(hub), heard_event(1, id, 1) + heard_event(1, id, 2) + heard_event(1, id, 3));

  // Stored once: the same object again stores and generates nothing.
  EXPECT_EQ(client_->ModifyIObject(groups_object, feedback), "");
  EXPECT_EQ(ids(events()), std::vector<std::string>{});
  EXPECT_EQ(heard_before_marker(hub), "");

  // One instance, found by its key and handed back; its refresh is not announced.
  value_of(groups_object, 3, "DESC")->put_NewValue("third");
  com::Ptr<qv::IAOInstance> found;
  int32_t number = 0;
  std::string key = "3";
  EXPECT_EQ(client_->ModifyIObjectInstance(groups_object, found, number, key, feedback), id);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->get_InstanceNumber(), 3);
  EXPECT_EQ(added_groups(), (Rows{"G1|d|new", "G2|second|new", "G3|third|new"}));
  EXPECT_EQ(ids(events()), std::vector<std::string>{"2"});
  EXPECT_EQ(heard_before_marker(hub), "");
}

TEST_F(RefreshProcess, AClientInSilentModeReceivesTheFirstErrorReportedInARefreshOfOneInstance) {
  const std::string id = groups_made("0");
  client_->put_SilentMode(true);
  answer({});
  struct Case {
    const char *name;
    std::function<void()> call;
    std::string description;
  } cases[] = {
      {"an instance not found",
       [&] {
         bool feedback = false;
         client_->RefreshIObjectInstance(app_, "", id, 9, feedback);
       },
       "Object Instance not found"},
      {"a refused rewrite while modifying",
       [&] {
         com::Ptr<qv::IAOIObject> groups_object = object(id);
         value_of(groups_object, 2, "HORN")->put_NewValue("BAD");
         com::Ptr<qv::IAOInstance> none;
         int32_t number = 2;
         std::string key;
         bool feedback = false;
         client_->ModifyIObjectInstance(groups_object, none, number, key, feedback);
       },
       "Error updating Qorv Record for  Group "},
  };
  for (const Case &c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const com::Error &error) {
      EXPECT_EQ(error.number(), 999) << c.name;
      EXPECT_EQ(error.source(), "RefreshIObjectInstance") << c.name;
      EXPECT_EQ(error.description(), c.description) << c.name;
    }
  }
  // The refused value is stored; the record keeps what it had.
  EXPECT_EQ(stored_values(id, "HORN"), (Rows{"OFF", "BAD", "OFF"}));
  EXPECT_EQ(added_groups(), (Rows{"G1|d|new", "G2|d|new", "G3|d|new"}));
}

TEST_F(RefreshProcess, ADisabledInstancesTextLeavesTheSharedFileAndComesBackWhenEnabled) {
  const std::string file = app_ + "/SHARED/gen/all.txt";
  const std::string id = (stored("Report", qv::AOQorvFile, "RPT",
                                 {{"FileRecordPath", "MATHLOGIC/SHARED/REPORTS!$FILENAME=all.txt"},
                                  {"FileHeaderText", "head|"},
                                  {"InstanceText", "line {InstanceNumber}|"},
                                  {"FileFooterText", "foot"},
                                  {"FileObjectCreation", "0"},
                                  {"FileExistsAction", "1"}}),
                          create("Report"));
  EXPECT_EQ(bytes(file), "head|line 1|line 2|line 3|foot\r\n");
  set_constant("MODE", "OFF");
  refresh(id);
  EXPECT_EQ(bytes(file), "head|line 1|line 3|foot\r\n");
  // Written again from the instances that generate output, however often.
  refresh(id);
  EXPECT_EQ(bytes(file), "head|line 1|line 3|foot\r\n");
  set_constant("MODE", "ON");
  refresh(id);
  EXPECT_EQ(bytes(file), "head|line 1|line 2|line 3|foot\r\n");
}

}  // namespace
}  // namespace instancetest
