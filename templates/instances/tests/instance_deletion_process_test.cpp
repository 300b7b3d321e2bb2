// Deleting instances whose records the configuration database server, in its own process, wrote
// into the alarm groups of a copy of the sample, as creation writes them: the records go through
// the server (code 3 on the table-change hub, in the order of the server's calls), the instance
// rows with them, and the deletions of single instances are announced on the application-object
// hub, whose client is a process of its own.
#include <string>
#include <vector>

#include "com/create.h"
#include "feedback_log.h"
#include "file_generation_fixture.h"
#include "generation_process_fixture.h"

namespace instancetest {
namespace {

// Relative to the application directory: the template gets it as it stands, while group_exists
// puts app_ and a slash before it.
constexpr const char *groups_table = "ALARM/SHARED/ALMGRP";

class DeletionProcess : public GenerationProcessTest {
 protected:
  DeletionProcess() {
    // set() looks a property up and changes its value, so each name has to be added here, empty,
    // before the first set() below.
    for (const char *name : {"ParentTablePath", "TablePath", "RecordFieldValues", "RecordFieldAttributes",
                             "DuplicateRecordAction", "DuplicateRecordFields"}) {
      tank_template_->get_Properties()->Add(name, "");
    }
    set("TablePath", groups_table);
    set("DuplicateRecordFields", "GROUP");
    set("DuplicateRecordAction", "1");
    template_row(tank_template_->get_ID(), "Tank", qv::AOQorvRecord);
    // From here on the server's progress questions and ends are written into log_, where the tests
    // compare them line by line.
    feedback_->listen(server_);
  }

  // Changes the one template that all generated objects share, so a value stays in force for later
  // calls until it is set again.
  void set(const char *name, const std::string &value) {
    tank_template_->get_Properties()->get_Item(com::Variant(name))->put_Value(value);
  }

  // Instance n of the object id (base name base) below the node above (the root when none),
  // generated as creation does: its record the alarm group named group (the one there when a
  // group of that name is), then its rows. The node, at that instance.
  com::Ptr<templatelib::AOIObject> generated(const std::string &id, const std::string &base, int32_t n,
                                             const std::string &group,
                                             const com::Ptr<templatelib::AOIObject> &above = nullptr) {
    // Below a node the object hangs under whatever instance that node stands at. A Valve generated
    // below the Pump node returned for instance 1 therefore gets {PUMP} at 1 as its parent.
    com::Ptr<templatelib::AOIObject> G =
        above ? above->AddChild(tank_template_, server_->GeneratedValues, com::Variant(id)) : tank_tree(id);
    G->get_Parent()->put_Qorv(qorv_);
    G->put_Qorv(qorv_);
    G->put_Instance(n);
    // The base name and the field values sit on the shared template, so both are set anew on each
    // call. Otherwise generating Other after Pump would still use Pump's name.
    tank_template_->put_InstanceBaseName(base);
    set("RecordFieldValues", "GROUP=" + group + ",DESCR=d,HORN=OFF,PRIORITY=5");
    // The parent record is looked up before the instance's own is written. EXPECT is used because
    // ASSERT can only stand in a function returning void.
    EXPECT_TRUE(server_->FindParentRecord(G));
    EXPECT_TRUE(server_->WriteInstanceRecord(G));
    // The recordsets are opened and closed around this one instance, so a test can query the
    // database as soon as the call returns.
    server_->OpenInstanceRecordsets(app_);
    server_->AddInstanceRows(G);
    server_->CloseInstanceRecordsets();
    return G;
  }

  // Whether the alarm group of that row is there, as the server reads it.
  bool group_exists(const std::string &row) {
    com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    path->SetPathText(app_ + "/" + groups_table);
    // The parameter is const, so the call is handed a string of its own.
    std::string row_id = row;
    return !server_->CDBServer->ReturnRecordFields(path, row_id).is_nothing();
  }
  // The rows of the object in the seven instance tables.
  size_t rows_of(const std::string &id) const {
    // Six tables name the object in InstanceID and are counted in the loop. InstanceRelationships
    // names it as ChildInstanceID and is added after it, so rows where the object is only the
    // parent do not count.
    size_t count = 0;
    for (const char *table : {"InstanceDefinitions", "InstanceDetails", "TVariableValues", "RowIDs", "FileIDs",
                              "UserResponses"}) {
      count += rows(database(), std::string("SELECT * FROM ") + table + " WHERE InstanceID = '" + id + "'").size();
    }
    return count + rows(database(), "SELECT * FROM InstanceRelationships WHERE ChildInstanceID = '" + id + "'").size();
  }
  // The codes of the table-change events since the last call.
  std::vector<std::string> changes() {
    // Keeps the text before the first parenthesis, which is the event's code. An event without one
    // is kept whole, and the result is empty when nothing changed.
    std::vector<std::string> codes;
    for (const std::string &event : events()) codes.push_back(event.substr(0, event.find('(')));
    return codes;
  }
  // Has to stay declared before feedback_, whose initializer is given it: members are built in the
  // order of declaration.
  Log log_;
  com::Ptr<FeedbackLog> feedback_ = com::make<FeedbackLog>(log_);
};

TEST_F(DeletionProcess, AnObjectsRecordsGoThroughTheServerUnannouncedAndItsRowsWithTheLast) {
  for (int32_t n = 1; n <= 3; ++n) generated("{PUMP}", "Pump", n, "PUMP" + std::to_string(n));
  const Rows records = records_of("{PUMP}");
  ASSERT_EQ(records.size(), 3u);
  for (const std::string &row : records) ASSERT_TRUE(group_exists(row)) << row;
  // Takes the events of the generation out of the way, so that changes() further down reports the
  // deletions alone.
  events();
  // Registered only after the generation, so whatever it hears comes from the deletion.
  const com::Variant hub = listener();
  size_t instances_at_last_question = 0;
  // Looks into the database while the server waits for the answer, which shows what is already
  // gone at that very question.
  feedback_->on_ask = [&](const std::string &text) {
    if (text == "Pump Deleted") {
      instances_at_last_question = rows(database(), "SELECT * FROM InstanceDetails WHERE InstanceID = '{PUMP}'").size();
    }
  };
  log_.clear();
  bool feedback = false;
  client_->DeleteIObject(app_, nullptr, "{PUMP}", "", feedback);
  EXPECT_EQ(log_, (Log{"ask Removing  Pump . 1 ", "ask Removing  Pump . 2 ", "ask Removing  Pump . 3 ",
                       "ask Pump Deleted", "end", "end"}));
  // The question about the whole object comes when instances 1 and 2 are gone but the rows of 3
  // are not, hence one row.
  EXPECT_EQ(instances_at_last_question, 1u);
  for (const std::string &row : records) EXPECT_FALSE(group_exists(row)) << row;
  // One event for each of the three records, and none for the instance rows.
  EXPECT_EQ(changes(), (std::vector<std::string>{"3", "3", "3"}));
  EXPECT_EQ(rows_of("{PUMP}"), 0u);
  // Deleting a whole object announces no single instance on the application-object hub.
  EXPECT_EQ(heard_before_marker(hub), "");
}

TEST_F(DeletionProcess, ARecordGoesWithTheFirstInstanceOfItsObjectButStaysForAnotherObject) {
  generated("{PUMP}", "Pump", 1, "PUMP1");
  generated("{PUMP}", "Pump", 2, "PUMP1");  // found, and held by both instances
  generated("{PUMP}", "Pump", 3, "SHARED3");
  generated("{OTHER}", "Other", 1, "SHARED3");
  const Rows records = records_of("{PUMP}");
  ASSERT_EQ(records.size(), 3u);
  // Makes sure that the second PUMP1 found the group of the first; the test would prove nothing
  // with two separate records.
  ASSERT_EQ(records[0], records[1]);
  ASSERT_EQ(records_of("{OTHER}"), Rows{records[2]});
  events();
  bool feedback = false;
  // The record of instance 1 goes although instance 2 still refers to it, because only the rows of
  // other objects hold a record back.
  server_->DeleteIObjectInstance(app_, "", "{PUMP}", 1, feedback);
  EXPECT_EQ(changes(), std::vector<std::string>{"3"});
  // SHARED3 is also held by {OTHER}, so the instance goes without a change to the table.
  server_->DeleteIObjectInstance(app_, "", "{PUMP}", 3, feedback);
  EXPECT_EQ(changes(), std::vector<std::string>{});
  EXPECT_FALSE(group_exists(records[0]));
  EXPECT_TRUE(group_exists(records[2]));
  // Instance 3 lost its row although its record stayed. Instance 2 keeps its row, which names the
  // record deleted with instance 1.
  EXPECT_EQ(rows(database(), "SELECT InstanceID, InstanceNumber FROM RowIDs ORDER BY InstanceID"),
            (Rows{"{OTHER}|1", "{PUMP}|2"}));
}

TEST_F(DeletionProcess, TheLastInstancesGoOneByOneEachAnnouncedWithTheAncestryAboveTheObject) {
  const com::Ptr<templatelib::AOIObject> pump = generated("{PUMP}", "Pump", 1, "PUMP1");
  for (int32_t n = 1; n <= 5; ++n) generated("{VALVE}", "Valve", n, "VALVE" + std::to_string(n), pump);
  events();
  const com::Variant hub = listener();
  // Pairs of object ID and instance number from the root down to the direct parent. The object
  // itself is not among them, since the event carries it separately.
  const std::string above = "AObjectInstancesRoot||1||{PUMP}||1";
  log_.clear();
  bool feedback = false;
  // Of five instances the two with the highest numbers go, 5 first and then 4.
  client_->RemoveObjectInstances(app_, 2, nullptr, "{VALVE}", "", feedback);
  // The question about the object closes the removal of the last requested instance, even though
  // instances 1 to 3 stay.
  EXPECT_EQ(log_, (Log{"ask Removing  Valve . 5 ", "ask Removing  Valve . 4 ", "ask Valve Deleted", "end"}));
  EXPECT_EQ(changes(), (std::vector<std::string>{"3", "3"}));
  // Each line holds the code, then the object, the instance number and the ancestry. The order is
  // that of the deletions.
  EXPECT_EQ(heard_before_marker(hub), "3(3):<{VALVE}>,<5>," + above + "\n3(3):<{VALVE}>,<4>," + above + "\n");

  // All that are left: each announced, the object's rows with the last.
  server_->RemoveObjectInstances(app_, 3, nullptr, "{VALVE}", "", feedback);
  // Three requested and three left is still a removal one by one, so each instance is announced.
  // Only a number above the count takes the other way.
  EXPECT_EQ(heard_before_marker(hub), "3(3):<{VALVE}>,<3>," + above + "\n3(3):<{VALVE}>,<2>," + above +
                                          "\n3(3):<{VALVE}>,<1>," + above + "\n");
  EXPECT_EQ(changes(), (std::vector<std::string>{"3", "3", "3"}));
  EXPECT_EQ(rows_of("{VALVE}"), 0u);

  // None: nothing; more than the object has: the whole object, unannounced.
  server_->RemoveObjectInstances(app_, 0, nullptr, "{PUMP}", "", feedback);
  EXPECT_EQ(changes(), std::vector<std::string>{});
  // {PUMP} has one instance, so two is more than there are: its record goes, but the hub hears
  // nothing.
  server_->RemoveObjectInstances(app_, 2, nullptr, "{PUMP}", "", feedback);
  EXPECT_EQ(changes(), std::vector<std::string>{"3"});
  EXPECT_EQ(rows_of("{PUMP}"), 0u);
  // Covers both calls above, since the listener was last read before them.
  EXPECT_EQ(heard_before_marker(hub), "");
}

TEST_F(DeletionProcess, AnInstanceNamedByItsKeyGoesAfterItsChildObjects) {
  generated("{PUMP}", "Pump", 1, "PUMP1");
  // Number 2 is left out on purpose: instance 3 is the second in the list, so finding it by
  // position instead of by key would pick wrongly.
  const com::Ptr<templatelib::AOIObject> pump = generated("{PUMP}", "Pump", 3, "PUMP3");
  generated("{VALVE}", "Valve", 1, "VALVE1", pump);
  events();
  const com::Variant hub = listener();
  // Both row IDs are read before the deletion, because the RowIDs rows disappear with their
  // instances.
  const std::string valve_row = rows(database(), "SELECT RowID FROM RowIDs WHERE InstanceID = '{VALVE}'").front();
  const std::string pump_row =
      rows(database(), "SELECT RowID FROM RowIDs WHERE InstanceID = '{PUMP}' AND InstanceNumber = 3").front();
  bool feedback = false;
  // With an empty ID and number 0, the name alone decides: Pump is the object and 3 the key of its
  // instance.
  client_->DeleteIObjectInstance(app_, "Pump.3", "", 0, feedback);
  const std::vector<std::string> deleted = events();
  ASSERT_EQ(deleted.size(), 2u);
  // The Valve's record is deleted before that of the Pump it hangs below. The row ID is searched
  // for, as the event text holds more than that.
  EXPECT_NE(deleted[0].find(valve_row), std::string::npos) << deleted[0];
  EXPECT_NE(deleted[1].find(pump_row), std::string::npos) << deleted[1];
  // Only the instance asked for is announced, not the Valve that went with it. A top-level object
  // has just the root as its ancestry.
  EXPECT_EQ(heard_before_marker(hub), "3(3):<{PUMP}>,<3>,AObjectInstancesRoot||1\n");
  EXPECT_EQ(rows_of("{VALVE}"), 0u);
  EXPECT_EQ(rows(database(), "SELECT InstanceNumber FROM InstanceDetails WHERE InstanceID = '{PUMP}'"), Rows{"1"});
}

TEST_F(DeletionProcess, WithoutItsInstanceDatabaseAnObjectKeepsItsRecordsAndInstances) {
  for (int32_t n = 1; n <= 2; ++n) generated("{PUMP}", "Pump", n, "PUMP" + std::to_string(n));
  events();
  bool instances = true, variables = false, items = false;
  const com::Ptr<qv::I_IObject> pump = server_->GetIObject(app_, "{PUMP}", "", "", 0, instances, variables, items);
  const std::string elsewhere = dir_ / "noapp";
  std::filesystem::create_directories(elsewhere);
  // The object was read from the real application, with both instances, and is now pointed at a
  // directory that holds no instance database.
  pump->put_Qvapp(elsewhere);
  // The answer to the one message box expected is set before the deletion starts.
  answer({"msgbox 1"});
  bool feedback = false;
  server_->DeleteIObject(elsewhere, pump, "", "", feedback);
  // The object in memory keeps its list too, so it still agrees with the rows checked below.
  EXPECT_EQ(pump->get_Instances()->get_Count(), 2);
  EXPECT_EQ(changes(), std::vector<std::string>{});
  EXPECT_EQ(rows(database(), "SELECT InstanceNumber FROM RowIDs ORDER BY InstanceNumber"), (Rows{"1", "2"}));
}

// The files of Report instances of the object {DOC}: separate ones by default, each named by its
// Name, or one shared by the group G.
class FileDeletionProcess : public FileGeneration {
 protected:
  FileDeletionProcess() { feedback_->listen(server_); }
  // Has to be called before the instances are generated, as both settings decide which file they
  // are written to.
  void share() const {
    set("FileObjectCreation", "0");
    set("FileRecordPath", "MATHLOGIC/SHARED/REPORTS!$FILENAME={Group}.txt");
  }
  // Instances 1 to 3 of {DOC}, named n1 to n3 with texts t1 to t3.
  void three_instances() {
    const com::Ptr<templatelib::AOIObject> G = report("{DOC}");
    // The three generations run as one server action. Events, log and question count are reset
    // afterwards, so that cancel_at and the expected logs count from the deletion.
    server_->BeginServerAction();
    for (int32_t n = 1; n <= 3; ++n) {
      ASSERT_TRUE(generate(G, n, "n" + std::to_string(n), "t" + std::to_string(n)));
    }
    server_->EndServerAction();
    events();
    log_.clear();
    feedback_->asked = 0;
  }
  // Not limited to one object: the list is empty only when no object has a file row left.
  Rows file_rows() const { return rows(database(), "SELECT InstanceNumber FROM FileIDs ORDER BY InstanceNumber"); }

  Log log_;
  com::Ptr<FeedbackLog> feedback_ = com::make<FeedbackLog>(log_);
};

TEST_F(FileDeletionProcess, ASeparateFileGoesAndIsAnnouncedOnlyWhenTheLibraryWroteIt) {
  const com::Ptr<templatelib::AOIObject> G = report("{DOC}");
  ASSERT_TRUE(generate(G, 1, "doc1", "a"));
  // This file is there before instance 2 is generated, so the library does not own it, and the
  // deletion must leave its content alone.
  write(gen("doc2.txt"), "theirs");
  ASSERT_TRUE(generate(G, 2, "doc2", "b"));
  events();
  bool feedback = false;
  server_->DeleteIObject(app_, nullptr, "{DOC}", "", feedback);
  EXPECT_FALSE(std::filesystem::exists(gen("doc1.txt")));
  EXPECT_EQ(bytes(gen("doc2.txt")), "theirs");
  EXPECT_EQ(events(), std::vector<std::string>{deleted("doc1.txt")});
  // Both rows go, also that of the file which stayed.
  EXPECT_EQ(file_rows(), Rows{});
}

TEST_F(FileDeletionProcess, ASharedFileIsRewrittenOnceFromTheInstancesLeftAndGoesWithTheLast) {
  share();
  three_instances();
  const std::string all = bytes(gen("G.txt"));
  // The head comes from the first instance, the foot from the last, and each instance adds a line
  // between them.
  ASSERT_EQ(all, "head n1|line t1|line t2|line t3|foot n3\r\n");
  bool feedback = false;
  server_->DeleteIObjectInstance(app_, "", "{DOC}", 2, feedback);
  // Without instance 2 only its line t2 is missing; head and foot still come from 1 and 3.
  EXPECT_EQ(bytes(gen("G.txt")), "head n1|line t1|line t3|foot n3\r\n");
  EXPECT_EQ(events(), std::vector<std::string>{updated("G.txt")});

  server_->DeleteIObject(app_, nullptr, "{DOC}", "", feedback);
  EXPECT_FALSE(std::filesystem::exists(gen("G.txt")));
  // Two instances go here, yet there is a single event: no rewrite is announced between them.
  EXPECT_EQ(events(), std::vector<std::string>{deleted("G.txt")});
  EXPECT_EQ(file_rows(), Rows{});
}

TEST_F(FileDeletionProcess, ACancelKeepsWhatWentBeforeAndDropsTheRewrite) {
  share();
  three_instances();
  const std::string all = bytes(gen("G.txt"));
  // The second question is the one about instance 2, so instance 1 is already deleted when the
  // cancel arrives.
  feedback_->cancel_at = 2;
  bool feedback = false;
  server_->DeleteIObject(app_, nullptr, "{DOC}", "", feedback);
  EXPECT_EQ(log_, (Log{"ask Removing  G . 1 ", "ask Removing  G . 2 ", "end", "end", "end"}));
  EXPECT_EQ(server_->LastErrorNumber, 999);
  EXPECT_EQ(server_->LastErrorDescription, "Operation aborted");
  EXPECT_EQ(server_->LastErrorSource, "");
  EXPECT_EQ(file_rows(), (Rows{"2", "3"}));
  // The rows now list 2 and 3, while the file still has the line of instance 1, because the
  // rewrite was dropped.
  EXPECT_EQ(bytes(gen("G.txt")), all);
  EXPECT_EQ(events(), std::vector<std::string>{});
}

TEST_F(FileDeletionProcess, AFileOutsideTheApplicationStaysUnannounced) {
  // The second path begins with the application's directory and leaves it through the two dots, so
  // comparing the beginnings alone would take it for one inside.
  const std::string outside[] = {dir_ / "outside.txt", app_ + "/../outside.txt"};
  int32_t n = 0;
  for (const std::string &path : outside) {
    SCOPED_TRACE(path);
    const std::string id = "{DOC" + std::to_string(++n) + "}";
    ASSERT_TRUE(generate(report(id), 1, "doc", "a"));
    // The library did write a file for this instance, so it counts as the owner. Only the changed
    // path can be the reason for keeping the file.
    sql("UPDATE FileIDs SET FilePath = '" + path + "' WHERE InstanceID = '" + id + "'");
    write(path, "keep");
    events();
    bool feedback = false;
    server_->DeleteIObjectInstance(app_, "", id, 1, feedback);
    EXPECT_EQ(bytes(path), "keep");
    EXPECT_EQ(events(), std::vector<std::string>{});
    EXPECT_EQ(file_rows(), Rows{});
    // The row pointed elsewhere, so the generated file is still there. Left in place, the next
    // pass would find it as a file already existing and no longer own it.
    std::filesystem::remove(gen("doc.txt"));
  }
}

}  // namespace
}  // namespace instancetest
