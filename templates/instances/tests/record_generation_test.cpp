// Records that instances generate in the alarm groups of a copy of the sample, through the
// configuration database server in its own process: the duplicate rules, a refused tag written
// again with the user's choice, the deletions queued for the end of an action and the tag fields
// of a generated record as OPC items.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database_servers.h"
#include "instances/IObject.h"
#include "record_generation_fixture.h"
#include "sample_rows.h"

namespace instancetest {
namespace {

using cdbserver::testing::tanks_row;

TEST_F(RecordGeneration, EachDuplicateRuleWritesFindsOrUpdatesTheGroup) {
  const Rows before = groups();
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(before[1].substr(before[1].rfind('|') + 1), tanks_row);

  struct Case {
    std::string rule, values;
    bool written;
    std::string row;  // the instance's: "new", the sample's TANKS or "" for none
    Rows added;       // the groups after the sample's own
    std::vector<std::string> events;
    size_t boxes;
  } cases[] = {
      {"0", "GROUP=TANKS,DESCR=Second,HORN=OFF,PRIORITY=5", true, "new", {"TANKS|Second|new"}, {"1"}, 0},
      {"1", "GROUP=TANKS,DESCR=Ignored,HORN=OFF,PRIORITY=5", true, tanks_row, {}, {}, 0},
      {"2", "GROUP=TANKS,DESCR=Updated,HORN=OFF,PRIORITY=5", true, tanks_row, {}, {"2"}, 0},
      {"1", "GROUP=MIXERS,DESCR=Mixers,HORN=OFF,PRIORITY=5", true, "new", {"MIXERS|Mixers|new"}, {"1"}, 0},
      {"2", "GROUP=VALVES,DESCR=Valves,HORN=OFF,PRIORITY=5", true, "new", {"VALVES|Valves|new"}, {"1"}, 0},
      {"x", "GROUP=FANS,DESCR=Fans,HORN=OFF,PRIORITY=5", false, "", {}, {}, 1},
  };
  // Rows of the cases before stay: each case adds to what the one before left.
  Rows expected = before;
  for (const Case &c : cases) {
    answer({});
    const com::Ptr<templatelib::AOIObject> G = writer(c.values, c.rule);
    EXPECT_EQ(server_->WriteInstanceRecord(G), c.written) << c.rule << " " << c.values;
    const std::string row = row_of(G);
    EXPECT_EQ(generated(row) ? "new" : row, c.row) << c.rule << " " << c.values;
    if (c.rule == "2" && c.row == tanks_row) expected[1] = "TANKS|Updated|" + std::string(tanks_row);
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(sorted(groups()), sorted(expected)) << c.rule << " " << c.values;
    EXPECT_EQ(ids(events()), c.events) << c.rule << " " << c.values;
    EXPECT_EQ(questions().size(), c.boxes) << c.rule << " " << c.values;
  }
}

TEST_F(RecordGeneration, AnExistingRecordMatchesWhenEachDuplicateFieldHoldsTheInstancesValue) {
  // GROUP is kept in upper case, DESCR as written.
  com::Ptr<qv::IFields> fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
  fields->Add("GROUP", "TANKS", "CHARACTER", "8", "", "", "", "", "", "u", "", "", "", "", 0);
  fields->Add("DESCR", "Tanks", "CHARACTER", "40", "", "", "", "", "", "b", "", "", "", "", 0);
  struct Case {
    std::string duplicate_fields, values;
    bool match;
  } cases[] = {
      {"GROUP", "GROUP=TANKS,DESCR=Other", true},
      {"GROUP", "GROUP=tanks", false},  // only the record's value is put in upper case
      {"GROUP,DESCR", "GROUP=TANKS,DESCR=tanks", false},
      {"GROUP, DESCR", "GROUP=TANKS,DESCR=Tanks", true},
      {"GROUP,NOTE", "GROUP=TANKS,NOTE=", false},  // a field the record lacks
  };
  for (const Case &c : cases) {
    set("DuplicateRecordFields", c.duplicate_fields);
    const com::Ptr<templatelib::AOIObject> G = writer(c.values);
    EXPECT_EQ(server_->DuplicateFieldsMatch(G, fields), c.match) << c.duplicate_fields << " " << c.values;
  }
  // Values given are compared in place of the instance's own.
  set("DuplicateRecordFields", "GROUP");
  const com::Ptr<templatelib::AOIObject> G = writer("GROUP=PUMPS");
  EXPECT_FALSE(server_->DuplicateFieldsMatch(G, fields));
  EXPECT_TRUE(server_->DuplicateFieldsMatch(
      G, fields, server_->Strings->ParseFieldList(com::Variant("GROUP=TANKS"), com::Variant::missing())));
}

TEST_F(RecordGeneration, ARefusedTagIsWrittenAgainWithTheChoiceForThisRecordOrForTheAction) {
  server_->BeginServerAction();
  // The sample's digital tags have no description.
  answer({"form frmTagAttributes 2"});
  EXPECT_TRUE(server_->WriteInstanceRecord(acknowledged_by("MIXERS", "PUMP1", "Changed")));
  ASSERT_EQ(questions().size(), 1u);
  EXPECT_EQ(questions()[0].rfind("form frmTagAttributes ", 0), 0u);
  EXPECT_EQ(ids(events()), (std::vector<std::string>{"6", "1"}));
  // The choice was this record's alone.
  EXPECT_EQ(server_->TagEdit, 0);

  answer({"form frmTagAttributes 2 chkApplyAll=1"});
  EXPECT_TRUE(server_->WriteInstanceRecord(acknowledged_by("VALVES", "ALARMACK", "Changed")));
  EXPECT_EQ(questions().size(), 1u);
  EXPECT_EQ(server_->TagEdit, 2);
  answer({});
  EXPECT_TRUE(server_->WriteInstanceRecord(acknowledged_by("FANS", "PUMP1", "Again")));
  EXPECT_EQ(questions(), std::vector<std::string>{});
  EXPECT_EQ(ids(events()), (std::vector<std::string>{"6", "1", "6", "1"}));
  server_->EndServerAction();
  EXPECT_EQ(server_->TagEdit, 0);
  EXPECT_EQ(server_->AttributeModFlags, 0);
}

TEST_F(RecordGeneration, QueuedDeletionsAreCarriedOutAtTheOutermostEndUnlessAnErrorWasRecorded) {
  auto written = [&](const std::string &group) {
    const com::Ptr<templatelib::AOIObject> G = writer("GROUP=" + group + ",DESCR=d,HORN=OFF,PRIORITY=5");
    EXPECT_TRUE(server_->WriteInstanceRecord(G));
    return row_of(G);
  };
  const Rows sample = groups();
  const std::string path = app_ + "/" + groups_table;
  auto queue = [&](const std::vector<std::string> &rows) {
    for (const std::string &row : rows) server_->QueueRecordDelete(com::Variant(path), com::Variant(row));
  };

  std::vector<std::string> rows = {written("MIXERS"), written("VALVES")};
  events();
  server_->BeginServerAction();
  server_->BeginServerAction();
  queue(rows);
  server_->EndServerAction();
  EXPECT_EQ(groups(), sample);
  EXPECT_EQ(ids(events()), (std::vector<std::string>{"3", "3"}));
  EXPECT_EQ(server_->RecordDeleteQueue->get_Count(), 0);

  rows = {written("MIXERS"), written("VALVES")};
  events();
  server_->BeginServerAction();
  queue(rows);
  server_->SetLastError(999, "failed", "Test");
  server_->EndServerAction();
  EXPECT_EQ(groups().size(), sample.size() + 2);
  EXPECT_EQ(events(), std::vector<std::string>{});
  EXPECT_EQ(server_->RecordDeleteQueue->get_Count(), 0);

  // Deletions that fail, a path the record path refuses and one the server does, leave the next
  // one to be made.
  server_->ClearLastError();
  server_->BeginServerAction();
  server_->QueueRecordDelete(com::Variant(std::string("")), com::Variant(rows[0]));
  server_->QueueRecordDelete(com::Variant(app_ + "/NOTASK/SHARED/ALMGRP"), com::Variant(rows[0]));
  queue({rows[1]});
  server_->EndServerAction();
  EXPECT_EQ(groups().size(), sample.size() + 1);
  EXPECT_EQ(ids(events()), std::vector<std::string>{"3"});
}

TEST_F(RecordGeneration, TheTagFieldsOfAnInstancesRecordAreItsOPCItemsWithTheTemplatesTexts) {
  {
    // The acknowledge tag's heading in two lines, before the server reads the definitions.
    const std::string ac = qorv_ + "/ac/alarm.ac";
    std::ifstream in(ac);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.replace(text.find("\"Acknowledge Tag\""), 17, "\"A|B\"");
    std::ofstream(ac) << text;
  }
  const com::Ptr<templatelib::AOIObject> G = acknowledged_by("MIXERS", "T1");
  ASSERT_TRUE(server_->WriteInstanceRecord(G));
  server_->UpdateInstanceRows(G);

  com::Ptr<templatelib::IObject> object = com::make<templatelib::IObject>();
  object->put_Qvapp(app_);
  object->put_InstanceID(tank_instance);
  struct Case {
    std::string values, definition;
  } cases[] = {{"GROUP={Group},ACKTAG={Tag}", "{Tag}"}, {"GROUP={Group}", ""}};
  for (const Case &c : cases) {
    com::Ptr<templatelib::AOObject> AO = make_template("Tank");
    AO->get_Properties()->Add("RecordFieldValues", c.values);
    object->putref_AppObject(AO);
    const com::Ptr<qv::I_AOOPCItems> items = server_->ReturnOPCItems(object, 1);
    ASSERT_EQ(items->get_Count(), 1) << c.values;
    const com::Ptr<qv::I_AOOPCItem> item = items->get_Item(com::Variant(1));
    EXPECT_EQ(item->get_ItemName() + "|" + item->get_ItemPropertyName() + "|" + item->get_ItemPropertyDescription() +
                  "|" + item->get_ItemDefinition() + "|" + std::to_string(item->get_ItemType()),
              "T1|ACKTAG|A B|" + c.definition + "|0");
    auto misc = [&](const char *name) {
      return items->get_MiscProperties()->get_Item(com::Variant(name))->get_Value();
    };
    EXPECT_EQ(misc("Path"), app_ + "/" + groups_table);
    EXPECT_EQ(misc("RowID"), row_of(G));
  }
}

TEST_F(RecordGeneration, AnInstanceWithoutARecordHasNoOPCItemsAndNoServerIsStarted) {
  com::Ptr<templatelib::IObject> object = com::make<templatelib::IObject>();
  object->put_Qvapp(app_);
  object->put_InstanceID(tank_instance);
  object->putref_AppObject(tank_template_);
  EXPECT_EQ(server_->ReturnOPCItems(object, 1)->get_Count(), 0);
  EXPECT_FALSE(server_->CDBServer);
  EXPECT_EQ(database_servers(), 0u);
}

}  // namespace
}  // namespace instancetest
