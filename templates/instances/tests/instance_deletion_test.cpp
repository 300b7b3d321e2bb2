// Deleting instances over instance rows written into the database, with stand-ins of the
// configuration database server and the hub that log their calls beside the progress questions,
// so that the order of questions, record deletions and announcements shows: the top-level record
// object Pump with instances 1 to 3 (keys "1" to "3", records R1 to R3), a Valve below Pump 2
// (instance 1, record V1).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_obj_write_stub.h"
#include "feedback_log.h"
#include "instance_services_fixture.h"
#include "instances/IObject.h"
#include "interfaces/ao_event_hub.h"

namespace instancetest {
namespace {

// Logs each record deletion ("delete <table> <row>") and file announcement ("deleted file <name>"); nothing else of the
// write interface is called.
class LoggingWrites final : public AppObjWriteStub<LoggingWrites> {
 public:
  // Keeps a reference, not a copy: deletions, announcements and questions share one log, and their
  // order in it is what the tests compare.
  explicit LoggingWrites(Log &log) : log_(log) {}
  bool DeleteRecord(com::Ptr<qv::IRecordPath> &path, std::string &row_id) override {
    int16_t levels = 0;
    std::string table;
    // The last level of the path is the table's name: for ALARM/SHARED/ALMGRP the line says
    // ALMGRP.
    path->LevelCount(levels);
    path->Part(levels, table);
    log_.push_back("delete " + table + " " + row_id);
    // Reports success each time, also for a row that was already deleted, so a repeated deletion
    // shows up as a second line.
    return true;
  }
  void DeletedFile(com::Ptr<qv::IRecordPath> &path) override {
    std::string name;
    path->FileName(name);
    log_.push_back("deleted file " + name);
  }

 private:
  Log &log_;
};

// Logs each announcement as "event <code> <object's ID> <instance's key> <ancestry text>".
class LoggingHub final : public com::Object<LoggingHub, qv::IAOEventHub> {
 public:
  explicit LoggingHub(Log &log) : log_(log) {}
  // The tests read the log instead of listening, so there is nothing to hand out.
  com::Ptr<com::IDispatch> RegisterForEvents() override { return nullptr; }
  // The first extra value is the instance as an object and the second the ancestry as text. The
  // others are left unnamed and do not reach the log.
  void FireEvent(int32_t &code, com::Variant &object, com::Variant &extra1, com::Variant &extra2, com::Variant &,
                 com::Variant &, com::Variant &) override {
    const std::string id = com::query<qv::I_IObject>(object.object())->get_InstanceID();
    const std::string key = com::query<qv::I_Instance>(extra1.object())->get_InstanceKey();
    log_.push_back("event " + std::to_string(code) + " " + id + " " + key + " " + com::CStr(extra2));
  }

 private:
  Log &log_;
};

class InstanceDeletion : public InstanceServicesTest {
 protected:
  InstanceDeletion() {
    server_->CDBServer = com::make<LoggingWrites>(log_);
    server_->AOEventHub = com::make<LoggingHub>(log_);
    sink_->listen(server_);
    template_row("{Tank}", "Tank", qv::AOQorvRecord);
    object_rows("{PUMP}", "Pump", "AObjectInstancesRoot", 1, {1, 2, 3});
    // Belongs to Pump 2 and not to the Pump as a whole, so deleting Pump 1 or 3 must leave it
    // alone.
    object_rows("{VALVE}", "Valve", "{PUMP}", 2, {1});
  }

  // An object's rows in all seven tables, each instance with its details, a variable value and
  // its record (R, or the base name's first letter, and the number).
  void object_rows(const std::string &id, const std::string &base, const std::string &parent, int32_t parent_number,
                   const std::vector<int32_t> &numbers) const {
    const std::string q = "'" + id + "'";
    sql("INSERT INTO InstanceDefinitions VALUES (" + q + ", '{Tank}', " + std::to_string(numbers.size()) + ", '" +
        base + "', '', '')");
    sql("INSERT INTO InstanceRelationships VALUES ('" + parent + "', " + std::to_string(parent_number) + ", " + q + ")");
    sql("INSERT INTO UserResponses VALUES (" + q + ", 'owner', 0, 'data.txt', '', '')");
    for (int32_t n : numbers) {
      const std::string number = std::to_string(n);
      // The key is the number written as text, which is why a name such as Pump.3 leads to
      // instance 3.
      sql("INSERT INTO InstanceDetails VALUES (" + q + ", " + number + ", '" + base + "', '" + number + "', '', 0)");
      sql("INSERT INTO TVariableValues VALUES (" + q + ", " + number + ", 'Size', '10', '{Size}')");
      record_row(id, n, record_of(base, n));
    }
  }
  // Takes the record's row as it is given, so a test can make one object hold a record of another.
  // Details for that instance number are not needed.
  void record_row(const std::string &id, int32_t number, const std::string &row) const {
    sql("INSERT INTO RowIDs VALUES ('" + id + "', " + std::to_string(number) + ", 'ALMGRP', '" + row +
        "', 'ALARM/SHARED/ALMGRP')");
  }
  static std::string record_of(const std::string &base, int32_t number) {
    // Pump 2 gives R2, while a Valve, Tank or Other takes its first letter: V1, T5, O1.
    return (base == "Pump" ? "R" : base.substr(0, 1)) + std::to_string(number);
  }

  // The instance numbers of the object's rows in each of the seven tables, one line a table,
  // "-" for a table without object rows holding one.
  Rows left(const std::string &id) const {
    // The numbers are strung together without a separator, so instances 1 to 3 read as
    // "InstanceDetails 123". This stays readable only while the numbers have one digit.
    Rows tables;
    for (const char *table : {"InstanceDetails", "TVariableValues", "RowIDs"}) {
      std::string numbers;
      for (const std::string &n : rows(database(), std::string("SELECT InstanceNumber FROM ") + table +
                                                       " WHERE InstanceID = '" + id + "' ORDER BY InstanceNumber")) {
        numbers += n;
      }
      tables.push_back(std::string(table) + " " + numbers);
    }
    // Three counts side by side: 111 when each of the three tables has one row for the object, 000
    // when it is gone from all of them.
    const std::string object_rows =
        rows(database(), "SELECT COUNT(*) FROM InstanceDefinitions WHERE InstanceID = '" + id + "'").front() +
        rows(database(), "SELECT COUNT(*) FROM InstanceRelationships WHERE ChildInstanceID = '" + id + "'").front() +
        rows(database(), "SELECT COUNT(*) FROM UserResponses WHERE InstanceID = '" + id + "'").front();
    tables.push_back("object " + object_rows);
    return tables;
  }
  // The text left() gives when all three instance tables agree on the numbers. A row left behind
  // in just one of them makes the comparison fail.
  static Rows left_of(const std::string &numbers, bool object_rows) {
    return {"InstanceDetails " + numbers, "TVariableValues " + numbers, "RowIDs " + numbers,
            std::string("object ") + (object_rows ? "111" : "000")};
  }

  // The object as a client got it, with its instances.
  com::Ptr<qv::I_IObject> read(const std::string &id) {
    // Asks for the instances but not for variables or items.
    bool instances = true, variables = false, items = false;
    return server_->GetIObject(app_, id, "", "", 0, instances, variables, items);
  }

  // Declared before sink_, which is built with it.
  Log log_;
  com::Ptr<FeedbackLog> sink_ = com::make<FeedbackLog>(log_);
};

TEST_F(InstanceDeletion, AnObjectGoesInstanceByInstanceChildrenFirstAndUnannounced) {
  bool feedback = true;
  // Found by its name alone, the ID being empty. Feedback is on, which puts the line "begin 2" at
  // the front of the log.
  server_->DeleteIObject(app_, nullptr, "", "Pump", feedback);
  // Within Pump 2 its own question comes first, then the whole Valve with V1, and only then R2.
  // The question that an object is deleted comes just before its last record goes.
  EXPECT_EQ(log_, (Log{"begin 2", "ask Removing  Pump . 1 ", "delete ALMGRP R1", "ask Removing  Pump . 2 ",
                       "ask Removing  Valve . 1 ", "ask Valve Deleted", "delete ALMGRP V1", "delete ALMGRP R2",
                       "ask Removing  Pump . 3 ", "ask Pump Deleted", "delete ALMGRP R3", "end", "end"}));
  EXPECT_EQ(left("{PUMP}"), left_of("", false));
  EXPECT_EQ(left("{VALVE}"), left_of("", false));
  EXPECT_EQ(server_->LastErrorNumber, 0);
  // The flag is off again once the deletion has ended.
  EXPECT_TRUE(server_->SuppressEOFMessages == false);
}

TEST_F(InstanceDeletion, AnObjectWithoutInstancesAsksAndDeletesNothing) {
  // Built by hand with the ID of an object that has three instances in the database, so the list
  // in memory and the rows differ.
  const com::Ptr<templatelib::IObject> empty = com::make<templatelib::IObject>();
  empty->put_InstanceID("{PUMP}");
  empty->put_Qvapp(app_);
  // Marks the empty list as data already available, and the deletion goes by that list: the three
  // instances in the database stay.
  empty->put_InstanceDataAvailable(true);
  bool feedback = false;
  server_->DeleteIObject(app_, empty, "", "", feedback);
  // Only the ends: the action's and the member's own.
  EXPECT_EQ(log_, (Log{"end", "end"}));
  EXPECT_EQ(left("{PUMP}"), left_of("123", true));
}

TEST_F(InstanceDeletion, ARecordAnotherObjectHoldsStaysAndTwoInstancesOfOneObjectShareNothing) {
  object_rows("{OTHER}", "Other", "AObjectInstancesRoot", 1, {1});
  // A second holder for the record of Pump 1, under another object.
  record_row("{OTHER}", 2, "R1");
  // Pump 2 and Pump 3 now both name R3, and no row of {PUMP} names R2 any more.
  sql("UPDATE RowIDs SET RowID = 'R3' WHERE InstanceID = '{PUMP}' AND InstanceNumber = 2");
  bool feedback = false;
  server_->DeleteIObject(app_, read("{PUMP}"), "", "", feedback);
  // No deletion follows the question for Pump 1, as {OTHER} holds R1. R3 is deleted twice, at Pump
  // 2 while Pump 3 still names it and again at Pump 3.
  EXPECT_EQ(log_, (Log{"ask Removing  Pump . 1 ", "ask Removing  Pump . 2 ", "ask Removing  Valve . 1 ",
                       "ask Valve Deleted", "delete ALMGRP V1", "delete ALMGRP R3", "ask Removing  Pump . 3 ",
                       "ask Pump Deleted", "delete ALMGRP R3", "end", "end"}));
  EXPECT_EQ(rows(database(), "SELECT InstanceID, RowID FROM RowIDs"), (Rows{"{OTHER}|O1", "{OTHER}|R1"}));
}

TEST_F(InstanceDeletion, OneInstanceIsFoundByNumberOrByTheKeyOfTheNamesLastLevel) {
  bool feedback = false;
  // The number is 0, so the instance is taken from the last level of the name, here key 3.
  server_->DeleteIObjectInstance(app_, "Pump.3", "", 0, feedback);
  // The announcement follows the deletion of the record. The question about the whole object is
  // missing, since instances 1 and 2 remain.
  EXPECT_EQ(log_, (Log{"ask Removing  Pump . 3 ", "delete ALMGRP R3", "event 7 {PUMP} 3 AObjectInstancesRoot||1",
                       "end"}));
  EXPECT_EQ(left("{PUMP}"), left_of("12", true));

  log_.clear();
  feedback = true;
  server_->DeleteIObjectInstance(app_, "", "{PUMP}", 2, feedback);
  // The Valve below goes first and gets no event of its own. Feedback accounts for the opening
  // line and for one more end than in the call above.
  EXPECT_EQ(log_, (Log{"begin 2", "ask Removing  Pump . 2 ", "ask Removing  Valve . 1 ", "ask Valve Deleted",
                       "delete ALMGRP V1", "delete ALMGRP R2", "event 7 {PUMP} 2 AObjectInstancesRoot||1", "end",
                       "end"}));
  EXPECT_EQ(left("{VALVE}"), left_of("", false));

  // An object or instance not found deletes nothing.
  log_.clear();
  feedback = false;
  // A key that is not there, a number that is not there and an unknown object. The first entry's
  // type sets that of the other two.
  for (const auto &[name, number] : {std::pair{"Pump.9", 0}, {"Pump", 7}, {"Nothing.1", 0}}) {
    server_->DeleteIObjectInstance(app_, name, "", number, feedback);
  }
  // Each of the three calls still reports its end, so a client waiting for it is released.
  EXPECT_EQ(log_, (Log{"end", "end", "end"}));
  EXPECT_EQ(left("{PUMP}"), left_of("1", true));
}

TEST_F(InstanceDeletion, TheLastInstancesGoHighestFirstEachAnnounced) {
  object_rows("{TANK}", "Tank", "{PUMP}", 2, {1, 2, 3, 4, 5});
  const std::string above = "AObjectInstancesRoot||1||{PUMP}||2";
  struct Case {
    int32_t number;
    Log log;
    std::string remaining;
  };
  // The cases build on each other: the second takes five instances down to three, and the third
  // then asks for four of those three.
  const Case cases[] = {
      {0, {"end"}, "12345"},
      {2,
       {"ask Removing  Tank . 5 ", "delete ALMGRP T5", "event 7 {TANK} 5 " + above, "ask Removing  Tank . 4 ",
        "ask Tank Deleted", "delete ALMGRP T4", "event 7 {TANK} 4 " + above, "end"},
       "123"},
      {4, {}, "123"},  // more than the object has: the whole object, unannounced
  };
  for (const Case &c : cases) {
    log_.clear();
    bool feedback = false;
    server_->RemoveObjectInstances(app_, c.number, nullptr, "{TANK}", "", feedback);
    // The third case has its own expectations: the instances go lowest first, without events, and
    // the object's rows go too. The empty log and the numbers in its table entry are not used.
    if (c.number == 4) {
      EXPECT_EQ(log_, (Log{"ask Removing  Tank . 1 ", "delete ALMGRP T1", "ask Removing  Tank . 2 ", "delete ALMGRP T2",
                           "ask Removing  Tank . 3 ", "ask Tank Deleted", "delete ALMGRP T3", "end"}));
      EXPECT_EQ(left("{TANK}"), left_of("", false));
    } else {
      EXPECT_EQ(log_, c.log) << c.number;
      EXPECT_EQ(left("{TANK}"), left_of(c.remaining, true)) << c.number;
    }
  }

  // As many as the object has: each announced, the object's rows with the last.
  log_.clear();
  bool feedback = false;
  // Three requested and three there, so this still goes one by one, with an event for each
  // instance.
  server_->RemoveObjectInstances(app_, 3, nullptr, "{PUMP}", "", feedback);
  // Exactly three: the Valve that goes along with Pump 2 would make a fourth if child objects were
  // announced.
  EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [](const std::string &line) { return line.starts_with("event 7"); }),
            3);
  EXPECT_EQ(log_.back(), "end");
  EXPECT_EQ(left("{PUMP}"), left_of("", false));
  EXPECT_EQ(left("{VALVE}"), left_of("", false));
}

TEST_F(InstanceDeletion, ACancelStopsEveryLevelAndRecordsTheAbort) {
  sink_->cancel_at = 3;  // the Valve's question, inside Pump 2
  bool feedback = false;
  server_->DeleteIObject(app_, nullptr, "{PUMP}", "", feedback);
  // The questions so far were Pump 1, Pump 2 and Valve 1. Neither V1 nor R2 has been deleted by
  // then, and Pump 3 is not asked about any more.
  EXPECT_EQ(log_, (Log{"ask Removing  Pump . 1 ", "delete ALMGRP R1", "ask Removing  Pump . 2 ",
                       "ask Removing  Valve . 1 ", "end", "end", "end"}));
  EXPECT_EQ(server_->LastErrorNumber, 999);
  EXPECT_EQ(server_->LastErrorDescription, "Operation aborted");
  EXPECT_EQ(server_->LastErrorSource, "");
  // What went before the cancel stays deleted.
  EXPECT_EQ(left("{PUMP}"), left_of("23", true));
  // Children go before their parent, so a cancel at the child leaves Pump 2 and its Valve both
  // complete.
  EXPECT_EQ(left("{VALVE}"), left_of("1", true));

  // At the last question of the removal of the last two.
  log_.clear();
  // The count runs on from the first deletion, so it is set back for cancel_at to count from this
  // call.
  sink_->asked = 0;
  sink_->cancel_at = 2;
  feedback = true;
  server_->RemoveObjectInstances(app_, 1, nullptr, "{PUMP}", "", feedback);
  // Both questions for the last instance come before anything of it is deleted. Cancelling the
  // second one therefore keeps Pump 3 with its record, and no event is sent.
  EXPECT_EQ(log_, (Log{"begin 2", "ask Removing  Pump . 3 ", "ask Pump Deleted", "end", "end"}));
  EXPECT_EQ(server_->LastErrorNumber, 999);
  EXPECT_EQ(left("{PUMP}"), left_of("23", true));
}

// The file an instance of a file template generated, as its FileIDs row names it (each row a
// file of its own in the application's gen directory unless a case says otherwise).
class FileDeletion : public InstanceDeletion {
 protected:
  FileDeletion() {
    template_row("{Doc}", "Doc", qv::AOQorvFile);
    // With 1 each instance has a file of its own; the shared file test changes the value to 0.
    sql("INSERT INTO ClassFileObjects (ID, FileObjectCreation) VALUES ('{Doc}', '1')");
    sql("INSERT INTO InstanceDefinitions VALUES ('{DOC}', '{Doc}', 3, 'Doc', '', '')");
    sql("INSERT INTO InstanceRelationships VALUES ('AObjectInstancesRoot', 1, '{DOC}')");
    for (int32_t n = 1; n <= 3; ++n) {
      const std::string number = std::to_string(n);
      sql("INSERT INTO InstanceDetails VALUES ('{DOC}', " + number + ", 'Doc', '" + number + "', '', 0)");
      file_row(n, gen("doc" + number + ".txt"), 0);
    }
  }
  void file_row(int32_t n, const std::string &path, int32_t owner) const {
    // Replaces the row an instance already has, so a test can change the path or owner that the
    // constructor wrote.
    sql("INSERT OR REPLACE INTO FileIDs VALUES ('{DOC}', " + std::to_string(n) + ", '" + path + "', '" + app_ +
        "/MATHLOGIC/SHARED/REPORTS!$FILENAME=" + std::filesystem::path(path).filename().string() + "', " +
        std::to_string(owner) + ")");
  }
  std::string gen(const std::string &name) const { return app_ + "/SHARED/gen/" + name; }
  // Creates the directories on the way and overwrites a file already there, so each case starts
  // with the same content.
  static void write(const std::string &path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "text";
  }
  Rows files() const { return rows(database(), "SELECT InstanceNumber FROM FileIDs ORDER BY InstanceNumber"); }
};

TEST_F(FileDeletion, ASeparateFileGoesOnlyWhenTheLibraryWroteItInsideTheApplication) {
  struct Case {
    std::string path;
    int32_t owner;
    bool deleted;
  };
  // The second case differs from the first only in the owner, the other two only in the path. Each
  // condition is thus shown to keep the file by itself.
  const Case cases[] = {
      {gen("doc1.txt"), qv::AOFileOwnedByAO, true},
      {gen("doc1.txt"), qv::AOFileOwnedByOther, false},
      {dir_ / "outside.txt", qv::AOFileOwnedByAO, false},
      {app_ + "/../outside.txt", qv::AOFileOwnedByAO, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.owner));
    write(c.path);
    file_row(1, c.path, c.owner);
    log_.clear();
    // Called directly, without the surrounding action, so the log holds no questions or ends. The
    // object is read anew because the pass before deleted instance 1.
    server_->DeleteInstanceRows(read("{DOC}"), "1", 0);
    EXPECT_EQ(std::filesystem::exists(c.path), !c.deleted);
    const std::string name = std::filesystem::path(c.path).filename().string();
    EXPECT_EQ(log_, c.deleted ? Log{"deleted file " + name} : Log{});
    // The row goes in all four cases, whether the file was deleted or kept.
    EXPECT_EQ(files(), (Rows{"2", "3"}));
    // Puts instance 1 back for the read of the next pass; its file row is written anew at the
    // start of that pass.
    sql("INSERT INTO InstanceDetails VALUES ('{DOC}', 1, 'Doc', '1', '', 0)");
  }
}

TEST_F(FileDeletion, ASharedFilesRewriteIsQueuedOnceUnderTheObjectAndTemplate) {
  sql("UPDATE ClassFileObjects SET FileObjectCreation = '0'");
  // All three instances name the same file, which makes it the shared one.
  for (int32_t n = 1; n <= 3; ++n) file_row(n, gen("shared.txt"), 0);
  write(gen("shared.txt"));
  const com::Ptr<qv::I_IObject> doc = read("{DOC}");
  // The same object serves both calls, so its list shrinks from three instances to one.
  server_->DeleteInstanceRows(doc, "2", 0);
  server_->DeleteInstanceRows(doc, "3", 0);
  // Two deletions touched the same file, but it needs rewriting only once.
  ASSERT_EQ(server_->FileRewriteQueue->get_Count(), 1);
  const com::Variant entry = server_->FileRewriteQueue->get_Item(com::Variant(1));
  std::string texts;
  // The entry's array counts from 1: base name, template ID, application, file path and record
  // path.
  for (int32_t i = 1; i <= 5; ++i) texts += com::CStr(entry.array().get({i})) + "|";
  EXPECT_EQ(texts, "Doc|{Doc}|" + app_ + "|" + gen("shared.txt") + "|" + app_ +
                       "/MATHLOGIC/SHARED/REPORTS!$FILENAME=shared.txt|");
  EXPECT_EQ(files(), Rows{"1"});
  // Nothing is written or announced yet, as these calls only queue the rewrite.
  EXPECT_TRUE(std::filesystem::exists(gen("shared.txt")));
  EXPECT_EQ(log_, Log{});

  // Once the rewrite is queued, the first step that fails ends the deletion: the instance stays
  // listed, with its details.
  sql("INSERT INTO TVariableValues VALUES ('{DOC}', 1, 'Name', 'n1', '{Name}')");
  // The row inserted above gives the deletion something to remove from this table, so that the
  // refusal takes effect.
  refuse_writes("TVariableValues");
  server_->DeleteInstanceRows(doc, "1", 0);
  // The file row went before the variable values were tried, and the details come after them. The
  // failure in between leaves the details row and the instance in the list.
  EXPECT_EQ(files(), Rows{});
  EXPECT_EQ(doc->get_Instances()->get_Count(), 1);
  EXPECT_EQ(rows(database(), "SELECT InstanceNumber FROM InstanceDetails WHERE InstanceID = '{DOC}'"), Rows{"1"});
}

}  // namespace
}  // namespace instancetest
