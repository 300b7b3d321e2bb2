// The rows an instance leaves in the instance tables: appended for new instances through the
// open instance recordsets, inserted or updated for instances generated again.
#include "instance_services_fixture.h"

namespace instancetest {
namespace {

// One node, tank_, is moved from instance to instance instead of building a node for each. The
// tests write its rows through the server and then read the tables back, one string a row with the
// columns joined by "|".
class InstanceRows : public InstanceServicesTest {
 protected:
  InstanceRows() {
    tank_template_->put_InstanceBaseName("TANK");
    tank_template_->put_InstanceKey("K{InstanceNumber}");
    tank_template_->put_Member("Main");
    tank_template_->put_GroupDescription("Tanks of {Size}");
    tank_template_->get_Properties()->Add("TablePath", "ALARM/SHARED/ALMGRP");
    // A variable's ID is its name in braces. That ID fills the last column of TVariableValues, and
    // "Tanks of {Size}" refers to Size by it.
    for (const char *name : {"Size", "Note"}) {
      tank_template_->get_Variables()->Add(name, com::Variant(std::string("{") + name + "}"), com::Variant::missing(),
                                           nullptr, nullptr, "");
    }
    tank_->AddTable("", "ALARM/SHARED/ALMGRP", "");
  }

  // Moves the Tank node to instance n with those values and the record {R<n>}.
  void stand_at(int32_t n, const std::string &size, const std::string &note) const {
    tank_->put_Instance(n);
    tank_->LocateVariableFiles(tank_template_->FindVariable("Size"), com::Variant(size));
    tank_->LocateVariableFiles(tank_template_->FindVariable("Note"), com::Variant(note));
    tank_->SetAOIRowIdentifier("R" + std::to_string(n), "ALARM/SHARED/ALMGRP");
  }
  // Writes instances 1 to count between one open and one close of the recordsets. Size is 10 n, so
  // four instances hold 10, 20, 30 and 40. Note contains both kinds of quote, so a value has to be
  // stored whole whichever of them it holds.
  void add_instances(int32_t count) const {
    server_->OpenInstanceRecordsets(app_);
    for (int32_t n = 1; n <= count; ++n) {
      stand_at(n, std::to_string(10 * n), "it's \"full\"");
      server_->AddInstanceRows(tank_);
    }
    server_->CloseInstanceRecordsets();
  }

  Rows table(const std::string &query) const { return rows(database(), query); }
  Rows definitions() const { return table("SELECT * FROM InstanceDefinitions"); }
  Rows relationships() const { return table("SELECT * FROM InstanceRelationships"); }
  Rows details() const { return table("SELECT * FROM InstanceDetails ORDER BY InstanceNumber"); }
  // The rowid breaks the tie within an instance, so Size is read before Note, the order in which
  // the template lists them.
  Rows values() const {
    return table(
        "SELECT InstanceNumber, TVariableName, TVariableValue, TVariableBaseID FROM "
        "TVariableValues "
        "ORDER BY InstanceNumber, rowid");
  }
  Rows records() const { return table("SELECT * FROM RowIDs ORDER BY InstanceNumber"); }
};

TEST_F(InstanceRows, ANewInstanceAddsItsRowsAndAFurtherOneOnlyItsOwn) {
  // The instance whose number equals the disable value is disabled: of the four, only number 4,
  // which gets -1 in the last column of its details.
  tank_template_->put_DisableVariable("{InstanceNumber}");
  tank_template_->put_DisableValue("4");
  add_instances(4);
  const std::string id = tank_instance;
  // The object's own row is written once, with the first instance. {Size} was 10 then, so the
  // description stays "Tanks of 10" although later instances hold 20 to 40.
  EXPECT_EQ(definitions(), Rows{id + "|{Tank}|0|TANK|Main|Tanks of 10"});
  EXPECT_EQ(relationships(), Rows{"AObjectInstancesRoot|1|" + id});
  EXPECT_EQ(details(), (Rows{id + "|1|TANK|K1|Tank |0", id + "|2|TANK|K2|Tank |0", id + "|3|TANK|K3|Tank |0",
                             id + "|4|TANK|K4|Tank |-1"}));
  Rows expected_values;
  for (int32_t n = 1; n <= 4; ++n) {
    expected_values.push_back(std::to_string(n) + "|Size|" + std::to_string(10 * n) + "|{Size}");
    expected_values.push_back(std::to_string(n) + "|Note|it's \"full\"|{Note}");
  }
  // Instance 4 is included: being disabled does not keep its variable values from being stored.
  EXPECT_EQ(values(), expected_values);
  // The disabled instance generated no record.
  EXPECT_EQ(records(), (Rows{id + "|1|ALMGRP|R1|ALARM/SHARED/ALMGRP", id + "|2|ALMGRP|R2|ALARM/SHARED/ALMGRP",
                             id + "|3|ALMGRP|R3|ALARM/SHARED/ALMGRP"}));
}

TEST_F(InstanceRows, NothingIsAddedWhileTheRecordsetsAreClosed) {
  stand_at(1, "10", "");
  server_->AddInstanceRows(tank_);
  for (const char *name :
       {"InstanceDefinitions", "InstanceRelationships", "InstanceDetails", "TVariableValues", "RowIDs"}) {
    EXPECT_EQ(table(std::string("SELECT COUNT(*) FROM ") + name), Rows{"0"}) << name;
  }
}

TEST_F(InstanceRows, AVariableTheNodeHasNoCopyOfHasNoRow) {
  // The variable joins the template after the node was made, and stand_at locates only Size and
  // Note, so the node never gets a copy of Spare.
  tank_template_->get_Variables()->Add("Spare", com::Variant("{Spare}"), com::Variant::missing(), nullptr, nullptr, "");
  add_instances(1);
  EXPECT_EQ(values().size(), 2u);
}

TEST_F(InstanceRows, AnIDDifferingOnlyInCaseIsTheSameRowAndAnUpdateChangesIt) {
  // The same ID as tank_instance but in lower case, with the number of the instance added next, so
  // both claim one row.
  sql("INSERT INTO InstanceDetails VALUES ('{tank-instance}', 1, 'OLD', 'K0', 'old', 0)");
  add_instances(1);
  // Adding leaves a row that is already there as it was, without raising an error to the caller.
  EXPECT_EQ(details(), Rows{"{tank-instance}|1|OLD|K0|old|0"});
  // The rows of other tables were still added.
  EXPECT_EQ(records().size(), 1u);

  // The update works with the recordsets closed. It finds the row despite the case and replaces
  // all but the ID, which stays in lower case.
  server_->UpdateInstanceRows(tank_);
  EXPECT_EQ(details(), Rows{"{tank-instance}|1|TANK|K1|Tank |0"});
}

TEST_F(InstanceRows, AnInstanceGeneratedAgainKeepsItsObjectsRowsAndUpdatesItsOwn) {
  add_instances(2);
  tank_template_->put_InstanceBaseName("BIGTANK");
  tank_template_->put_GroupDescription("Other tanks");
  stand_at(2, "99", "new");
  tank_->SetAOIRowIdentifier("R7", "ALARM/SHARED/ALMGRP");
  server_->UpdateInstanceRows(tank_);

  const std::string id = tank_instance;
  // The base name and the group description were changed above, yet the object's row keeps the old
  // ones: updating an instance does not rewrite it.
  EXPECT_EQ(definitions(), Rows{id + "|{Tank}|0|TANK|Main|Tanks of 10"});
  EXPECT_EQ(relationships(), Rows{"AObjectInstancesRoot|1|" + id});
  EXPECT_EQ(details(), (Rows{id + "|1|TANK|K1|Tank |0", id + "|2|BIGTANK|K2|Tank |0"}));
  EXPECT_EQ(values(),
            (Rows{"1|Size|10|{Size}", "1|Note|it's \"full\"|{Note}", "2|Size|99|{Size}", "2|Note|new|{Note}"}));
  // R7 takes the place of R2 in the same row, so the number of records stays at two.
  EXPECT_EQ(records(), (Rows{id + "|1|ALMGRP|R1|ALARM/SHARED/ALMGRP", id + "|2|ALMGRP|R7|ALARM/SHARED/ALMGRP"}));

  // A new instance through the update is inserted whole; a disabled one keeps its record row.
  stand_at(3, "30", "");
  server_->UpdateInstanceRows(tank_);
  tank_template_->put_DisableVariable("{InstanceNumber}");
  tank_template_->put_DisableValue("1");
  stand_at(1, "10", "");
  tank_->SetAOIRowIdentifier("R9", "ALARM/SHARED/ALMGRP");
  server_->UpdateInstanceRows(tank_);
  EXPECT_EQ(details().size(), 3u);
  EXPECT_EQ(records().size(), 3u);
  // The node carried R9 when instance 1 was updated, but a disabled instance leaves its record row
  // alone, so R1 remains.
  EXPECT_EQ(records().front(), id + "|1|ALMGRP|R1|ALARM/SHARED/ALMGRP");
  // The details row, unlike the record row, is updated for a disabled instance: it takes the new
  // base name and the -1.
  EXPECT_EQ(details().front(), id + "|1|BIGTANK|K1|Tank |-1");
}

}  // namespace
}  // namespace instancetest
