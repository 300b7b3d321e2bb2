// Deleting instances over instance rows written into the database, with stand-ins of the
// configuration database server and the hub that log their calls beside the progress questions,
// so that the order of questions, record deletions and announcements shows: the top-level record
// object Pump with instances 1 to 3 (keys "1" to "3", records R1 to R3), a Valve below Pump 2
// (instance 1, record V1).
#include <algorithm>
#include <string>
#include <vector>

#include "app_obj_write_stub.h"
#include "com/events.h"
#include "instance_services_fixture.h"
#include "instances/IObject.h"
#include "interfaces/ao_event_hub.h"

namespace instancetest {
namespace {

using Log = std::vector<std::string>;

// Logs each record deletion ("delete <table> <row>") and file announcement; nothing else of the
// write interface is called.
class LoggingWrites final : public AppObjWriteStub<LoggingWrites> {
 public:
  explicit LoggingWrites(Log &log) : log_(log) {}
  bool DeleteRecord(com::Ptr<qv::IRecordPath> &path, std::string &row_id) override {
    int16_t levels = 0;
    std::string table;
    path->LevelCount(levels);
    path->Part(levels, table);
    log_.push_back("delete " + table + " " + row_id);
    return true;
  }
  void DeletedFile(com::Ptr<qv::IRecordPath> &path) override {
    std::string text;
    path->PathText(true, false, 4, false, text);
    log_.push_back("deleted file " + text);
  }

 private:
  Log &log_;
};

// Logs each announcement as "event <code> <object's ID> <instance's key> <ancestry text>".
class LoggingHub final : public com::Object<LoggingHub, qv::IAOEventHub> {
 public:
  explicit LoggingHub(Log &log) : log_(log) {}
  com::Ptr<com::IDispatch> RegisterForEvents() override { return nullptr; }
  void FireEvent(int32_t &code, com::Variant &object, com::Variant &extra1, com::Variant &extra2, com::Variant &,
                 com::Variant &, com::Variant &) override {
    const std::string id = com::query<qv::I_IObject>(object.object())->get_InstanceID();
    const std::string key = com::query<qv::I_Instance>(extra1.object())->get_InstanceKey();
    log_.push_back("event " + std::to_string(code) + " " + id + " " + key + " " + com::CStr(extra2));
  }

 private:
  Log &log_;
};

// Logs each question ("ask <text>") and end, and cancels at the question counted by cancel_at.
class LoggingSink final : public com::Object<LoggingSink, qv::AOObjectServerEvents> {
 public:
  explicit LoggingSink(Log &log) : log_(log) {}
  void ProvideFeedback(const std::string &description, const std::string &, bool &cancel) override {
    log_.push_back("ask " + description);
    cancel = ++asked == cancel_at;
  }
  void EndFeedBack() override { log_.push_back("end"); }
  void BeginFeedBack(int32_t &server_action) override { log_.push_back("begin " + std::to_string(server_action)); }
  void ProvideDetails(const std::string &) override {}
  int32_t asked = 0, cancel_at = 0;

 private:
  Log &log_;
};

class InstanceDeletion : public InstanceServicesTest {
 protected:
  InstanceDeletion() {
    server_->CDBServer = com::make<LoggingWrites>(log_);
    server_->AOEventHub = com::make<LoggingHub>(log_);
    com::advise(com::Variant(server_->dispatch()), qv::AOObjectServerEvents::iid, com::Variant(sink_->dispatch()));
    template_row("{Tank}", "Tank", qv::AOQorvRecord);
    object_rows("{PUMP}", "Pump", "AObjectInstancesRoot", 1, {1, 2, 3});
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
      sql("INSERT INTO InstanceDetails VALUES (" + q + ", " + number + ", '" + base + "', '" + number + "', '', 0)");
      sql("INSERT INTO TVariableValues VALUES (" + q + ", " + number + ", 'Size', '10', '{Size}')");
      record_row(id, n, record_of(base, n));
    }
  }
  void record_row(const std::string &id, int32_t number, const std::string &row) const {
    sql("INSERT INTO RowIDs VALUES ('" + id + "', " + std::to_string(number) + ", 'ALMGRP', '" + row +
        "', 'ALARM/SHARED/ALMGRP')");
  }
  static std::string record_of(const std::string &base, int32_t number) {
    return (base == "Pump" ? "R" : base.substr(0, 1)) + std::to_string(number);
  }

  // The instance numbers of the object's rows in each of the seven tables, one line a table,
  // "-" for a table without object rows holding one.
  Rows left(const std::string &id) const {
    Rows tables;
    for (const char *table : {"InstanceDetails", "TVariableValues", "RowIDs"}) {
      std::string numbers;
      for (const std::string &n : rows(database(), std::string("SELECT InstanceNumber FROM ") + table +
                                                       " WHERE InstanceID = '" + id + "' ORDER BY InstanceNumber")) {
        numbers += n;
      }
      tables.push_back(std::string(table) + " " + numbers);
    }
    const std::string object_rows =
        rows(database(), "SELECT COUNT(*) FROM InstanceDefinitions WHERE InstanceID = '" + id + "'").front() +
        rows(database(), "SELECT COUNT(*) FROM InstanceRelationships WHERE ChildInstanceID = '" + id + "'").front() +
        rows(database(), "SELECT COUNT(*) FROM UserResponses WHERE InstanceID = '" + id + "'").front();
    tables.push_back("object " + object_rows);
    return tables;
  }
  static Rows left_of(const std::string &numbers, bool object_rows) {
    return {"InstanceDetails " + numbers, "TVariableValues " + numbers, "RowIDs " + numbers,
            std::string("object ") + (object_rows ? "111" : "000")};
  }

  // The object as a client got it, with its instances.
  com::Ptr<qv::I_IObject> read(const std::string &id) {
    bool instances = true, variables = false, items = false;
    return server_->GetIObject(app_, id, "", "", 0, instances, variables, items);
  }

  Log log_;
  com::Ptr<LoggingSink> sink_ = com::make<LoggingSink>(log_);
};

TEST_F(InstanceDeletion, AnObjectGoesInstanceByInstanceChildrenFirstAndUnannounced) {
  bool feedback = true;
  server_->DeleteIObject(app_, nullptr, "", "Pump", feedback);
  EXPECT_EQ(log_, (Log{"begin 2", "ask Removing  Pump . 1 ", "delete ALMGRP R1", "ask Removing  Pump . 2 ",
                       "ask Removing  Valve . 1 ", "ask Valve Deleted", "delete ALMGRP V1", "delete ALMGRP R2",
                       "ask Removing  Pump . 3 ", "ask Pump Deleted", "delete ALMGRP R3", "end", "end"}));
  EXPECT_EQ(left("{PUMP}"), left_of("", false));
  EXPECT_EQ(left("{VALVE}"), left_of("", false));
  EXPECT_EQ(server_->LastErrorNumber, 0);
  EXPECT_TRUE(server_->SuppressEOFMessages == false);
}

TEST_F(InstanceDeletion, AnObjectWithoutInstancesAsksAndDeletesNothing) {
  const com::Ptr<templatelib::IObject> empty = com::make<templatelib::IObject>();
  empty->put_InstanceID("{PUMP}");
  empty->put_Qvapp(app_);
  empty->put_InstanceDataAvailable(true);
  bool feedback = false;
  server_->DeleteIObject(app_, empty, "", "", feedback);
  // Only the ends: the action's and the member's own.
  EXPECT_EQ(log_, (Log{"end", "end"}));
  EXPECT_EQ(left("{PUMP}"), left_of("123", true));
}

TEST_F(InstanceDeletion, ARecordAnotherObjectHoldsStaysAndTwoInstancesOfOneObjectShareNothing) {
  object_rows("{OTHER}", "Other", "AObjectInstancesRoot", 1, {1});
  record_row("{OTHER}", 2, "R1");
  sql("UPDATE RowIDs SET RowID = 'R3' WHERE InstanceID = '{PUMP}' AND InstanceNumber = 2");
  bool feedback = false;
  server_->DeleteIObject(app_, read("{PUMP}"), "", "", feedback);
  EXPECT_EQ(log_, (Log{"ask Removing  Pump . 1 ", "ask Removing  Pump . 2 ", "ask Removing  Valve . 1 ",
                       "ask Valve Deleted", "delete ALMGRP V1", "delete ALMGRP R3", "ask Removing  Pump . 3 ",
                       "ask Pump Deleted", "delete ALMGRP R3", "end", "end"}));
  EXPECT_EQ(rows(database(), "SELECT InstanceID, RowID FROM RowIDs"), (Rows{"{OTHER}|O1", "{OTHER}|R1"}));
}

TEST_F(InstanceDeletion, OneInstanceIsFoundByNumberOrByTheKeyOfTheNamesLastLevel) {
  bool feedback = false;
  server_->DeleteIObjectInstance(app_, "Pump.3", "", 0, feedback);
  EXPECT_EQ(log_, (Log{"ask Removing  Pump . 3 ", "delete ALMGRP R3", "event 7 {PUMP} 3 AObjectInstancesRoot||1",
                       "end"}));
  EXPECT_EQ(left("{PUMP}"), left_of("12", true));

  log_.clear();
  feedback = true;
  server_->DeleteIObjectInstance(app_, "", "{PUMP}", 2, feedback);
  EXPECT_EQ(log_, (Log{"begin 2", "ask Removing  Pump . 2 ", "ask Removing  Valve . 1 ", "ask Valve Deleted",
                       "delete ALMGRP V1", "delete ALMGRP R2", "event 7 {PUMP} 2 AObjectInstancesRoot||1", "end",
                       "end"}));
  EXPECT_EQ(left("{VALVE}"), left_of("", false));

  // An object or instance not found deletes nothing.
  log_.clear();
  feedback = false;
  for (const auto &[name, number] : {std::pair{"Pump.9", 0}, {"Pump", 7}, {"Nothing.1", 0}}) {
    server_->DeleteIObjectInstance(app_, name, "", number, feedback);
  }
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
  server_->RemoveObjectInstances(app_, 3, nullptr, "{PUMP}", "", feedback);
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
  EXPECT_EQ(log_, (Log{"ask Removing  Pump . 1 ", "delete ALMGRP R1", "ask Removing  Pump . 2 ",
                       "ask Removing  Valve . 1 ", "end", "end", "end"}));
  EXPECT_EQ(server_->LastErrorNumber, 999);
  EXPECT_EQ(server_->LastErrorDescription, "Operation aborted");
  EXPECT_EQ(server_->LastErrorSource, "");
  // What went before the cancel stays deleted.
  EXPECT_EQ(left("{PUMP}"), left_of("23", true));
  EXPECT_EQ(left("{VALVE}"), left_of("1", true));

  // At the last question of the removal of the last two.
  log_.clear();
  sink_->asked = 0;
  sink_->cancel_at = 2;
  feedback = true;
  server_->RemoveObjectInstances(app_, 1, nullptr, "{PUMP}", "", feedback);
  EXPECT_EQ(log_, (Log{"begin 2", "ask Removing  Pump . 3 ", "ask Pump Deleted", "end", "end"}));
  EXPECT_EQ(server_->LastErrorNumber, 999);
  EXPECT_EQ(left("{PUMP}"), left_of("23", true));
}

TEST_F(InstanceDeletion, WithoutAnInstanceDatabaseTheInstancesStayWhole) {
  const com::Ptr<qv::I_IObject> pump = read("{PUMP}");
  const std::string elsewhere = dir_ / "noapp";
  std::filesystem::create_directories(elsewhere);
  pump->put_Qvapp(elsewhere);
  answer({"msgbox 1"});
  bool feedback = false;
  server_->DeleteIObject(elsewhere, pump, "", "", feedback);
  EXPECT_EQ(pump->get_Instances()->get_Count(), 3);
  EXPECT_EQ(left("{PUMP}"), left_of("123", true));
  EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [](const std::string &line) { return line.starts_with("delete"); }),
            0);
}

}  // namespace
}  // namespace instancetest
