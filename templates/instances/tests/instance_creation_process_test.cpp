// Creating instantiated objects across real processes: the template library in the test
// process, the configuration database server, the table-change hub and the application-object
// hub each in its own, on a copy of the sample. Station, an application object, holds the record
// template Group (alarm groups "G<n>") with Def below it (an alarm definition of that group whose
// deadband comes from a text file), the record template Scale (a scaled point named by a series)
// and the separate-file template Report (one report a station, its note from a text file). The
// templates are made through the library's template members; no variable prompts. A creation
// failing part way (a definition the server refuses, a report the path check refuses) leaves the
// instance rows and the records and files they name in agreement.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "com/create.h"
#include "com/prompt.h"
#include "feedback_log.h"
#include "generation_process_fixture.h"
#include "record_generation_fixture.h"
#include "table_filler.h"

namespace instancetest {
namespace {

using cdbserver::testing::TableFiller;

// The table-change hub's dispatch ids of a record added or deleted and a file written.
constexpr const char *record_added = "1", *record_deleted = "3", *file_written = "8";

class CreationRoad : public GenerationProcessTest {
 protected:
  CreationRoad() {
    data("deadbands.txt", "10\r\n20\r\n30\r\n");
    data("notes.txt", "low\r\nmid\r\nhigh\r\n");
    data("reports.txt", "st1\r\nst2\r\nst3\r\n");
    station_ = stored(created(app_, "Station", qv::AOApplicationObject), "ST");

    com::Ptr<qv::I_AOObject> group =
        record("Group", "GROUP", "ALARM/SHARED/ALMGRP", "GROUP=G{InstanceNumber},DESCR=Group {InstanceNumber}");
    com::Ptr<qv::I_AOObject> def = record("Def", "DEF", "ALARM/SHARED/ALMGRP/ALMDEF",
                                          "TAGNAME=LVL,ALMTYPE=HI,DEADBAND={Band},MESSAGE=m{InstanceNumber}",
                                          "TAGNAME='TAGNAME=LVL,TAGDOMAIN=SHARED,TAGTYPE=ANALOG,TAGDESCR=level'");
    set_property(def, "ParentTablePath", "ALARM/SHARED/ALMGRP");
    text_file_variable(def, "Band", "deadbands.txt");
    com::Ptr<qv::I_AOObject> scale =
        record("Scale", "SCALE", "SCALING/SHARED/SCALE", "TAGNAME={Point},ENGHI=250",
               "TAGNAME='TAGNAME={Point},TAGDOMAIN=SHARED,TAGTYPE=ANALOG,TAGDESCR=point {InstanceNumber}'");
    series_variable(scale, "Point", "PT");
    com::Ptr<qv::I_AOObject> report = created(app_, "Report", qv::AOQorvFile);
    set_property(report, "FileRecordPath", "MATHLOGIC/SHARED/REPORTS!$FILENAME={Name}.txt");
    set_property(report, "FileHeaderText", "Station {InstanceNumber}|");
    set_property(report, "InstanceText", "note {Note}|");
    set_property(report, "FileFooterText", "end {Name}");
    set_property(report, "FileObjectCreation", "1");
    set_property(report, "FileExistsAction", "1");
    text_file_variable(report, "Name", "reports.txt");
    text_file_variable(report, "Note", "notes.txt");

    group_ = stored(group, "GROUP");
    def_ = stored(def, "DEF");
    scale_ = stored(scale, "SCALE");
    report_ = stored(report, "RPT");
    const std::string station = station_->get_ID();
    server_->AddChildObject(app_, station, station, "", group_->get_ID(), "");
    server_->AddChildObject(app_, station, group_->get_ID(), "", def_->get_ID(), "");
    server_->AddChildObject(app_, station, station, "", scale_->get_ID(), "");
    server_->AddChildObject(app_, station, station, "", report_->get_ID(), "");
    events();
  }

  void data(const std::string &name, const std::string &text) const {
    std::ofstream(app_ + "/" + name, std::ios::binary) << text;
  }
  // A record template writing into table_path, its values and attributes, every record new.
  com::Ptr<qv::I_AOObject> record(const std::string &name, const std::string &base_name, const std::string &table_path,
                                  const std::string &values, const std::string &attributes = "") {
    com::Ptr<qv::I_AOObject> made = created(app_, name, qv::AOQorvRecord);
    set_property(made, "TablePath", table_path);
    set_property(made, "RecordFieldValues", values);
    set_property(made, "RecordFieldAttributes", attributes);
    set_property(made, "DuplicateRecordAction", "0");
    made->put_InstanceBaseName(base_name);
    return made;
  }
  // One instance for each instance of the parent, unless the count is given.
  com::Ptr<qv::I_AOObject> stored(com::Ptr<qv::I_AOObject> made, const std::string &base_name) {
    made->put_InstanceBaseName(base_name);
    made->put_DefaultInstances("1");
    return server_->UpdateObject(made);
  }
  // A variable whose value for instance n is line n of a file of the application.
  void text_file_variable(const com::Ptr<qv::I_AOObject> &AO, const std::string &name, const std::string &file) const {
    auto source = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
    source->put_Kind(2);
    source->put_PromptForFile("0");
    source->put_FileName(app_ + "/" + file);
    add_variable(AO, name, source);
  }
  // A variable whose value for instance n is prefix followed by n.
  static void series_variable(const com::Ptr<qv::I_AOObject> &AO, const std::string &name, const std::string &prefix) {
    auto source = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
    source->put_Kind(1);
    source->put_Prefix(prefix);
    source->put_FromValue("1");
    source->put_StepValue("1");
    add_variable(AO, name, source);
  }
  static void add_variable(const com::Ptr<qv::I_AOObject> &AO, const std::string &name,
                           const com::Ptr<qv::ITemplateReplication> &source) {
    AO->get_Variables()->Add(name, com::Variant(""), com::Variant::missing(), source,
                             com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation"), "");
  }

  // The creation as the tree's menu actions make it, through the client interface (which hands
  // the generation objects no installation directory).
  std::string create(int32_t count) {
    std::string parent_path;
    bool feedback = false;
    return client_->CreateIObject(app_, "Station", "", com::Variant(count), parent_path, feedback);
  }

  Rows table(const std::string &query) const { return rows(database(), query); }
  // Every instance as "<base name>|<number>", in that order.
  Rows instances() const {
    return table("SELECT BaseObjectName, InstanceNumber FROM InstanceDetails ORDER BY BaseObjectName, InstanceNumber");
  }
  // The alarm groups the creation wrote (their identifiers end in "}A"), read through the table
  // library, each "<row>|GROUP|DESCR" followed by its definitions "<row>|TAGNAME|DEADBAND|MESSAGE".
  Rows alarms() const {
    TableFiller tables(qorv_, app_, "alarm.ac");
    QVCFG_CDB *groups = tables.header("ALMGRP");
    Rows found;
    tables.rows(groups, {"GROUP", "DESCR"}, [&](const std::string &group) {
      if (!generated(group.substr(0, group.find('|')))) return;
      found.push_back(group);
      for (const std::string &definition :
           tables.rows(TableFiller::related(groups), {"TAGNAME", "DEADBAND", "MESSAGE"})) {
        found.push_back(definition);
      }
    });
    return found;
  }
  // The scaled points the creation wrote, each "<row>|TAGNAME|ENGHI".
  Rows points() const {
    TableFiller tables(qorv_, app_, "scaling.ac");
    Rows found;
    for (const std::string &point : tables.rows(tables.header("SCALE"), {"TAGNAME", "ENGHI"})) {
      if (generated(point.substr(0, point.find('|')))) found.push_back(point);
    }
    return found;
  }
  // A table's rows without their identifiers, and the identifiers alone.
  static Rows values_of(const Rows &rows) {
    Rows values;
    for (const std::string &row : rows) values.push_back(row.substr(row.find('|') + 1));
    return values;
  }
  static Rows ids_of(const Rows &rows) {
    Rows found;
    for (const std::string &row : rows) found.push_back(com::Trim(row.substr(0, row.find('|'))));
    return found;
  }

  // The identifiers of every alarm group, alarm definition and scaled point.
  Rows records() const {
    Rows found;
    {
      TableFiller tables(qorv_, app_, "alarm.ac");
      QVCFG_CDB *groups = tables.header("ALMGRP");
      tables.rows(groups, {}, [&](const std::string &group) {
        found.push_back(group);
        for (const std::string &definition : tables.rows(TableFiller::related(groups), {})) found.push_back(definition);
      });
    }
    TableFiller tables(qorv_, app_, "scaling.ac");
    for (const std::string &point : tables.rows(tables.header("SCALE"), {})) found.push_back(point);
    return found;
  }
  // The table-change hub's events of records and files since the last call, as their dispatch ids.
  std::vector<std::string> record_and_file_changes() {
    std::vector<std::string> changes;
    for (const std::string &event : ids(events())) {
      if (event == record_added || event == record_deleted || event == file_written) changes.push_back(event);
    }
    return changes;
  }
  // What holds however a creation ended: the instance rows and the records and files they name
  // agree, and every instance's parent instance is there.
  void expect_invariants() const {
    const Rows all = records(), named = table("SELECT RowID FROM RowIDs");
    const std::set<std::string> existing(all.begin(), all.end()), held(named.begin(), named.end());
    for (const std::string &row : named) EXPECT_TRUE(existing.contains(row)) << "no record " << row;
    for (const std::string &row : all) {
      if (generated(row)) {
        EXPECT_TRUE(held.contains(row)) << "no instance holds " << row;
      }
    }
    EXPECT_EQ(table("SELECT r.ParentInstanceID, r.ParentInstanceNumber FROM InstanceRelationships r "
                    "WHERE r.ParentInstanceID <> 'AObjectInstancesRoot' AND NOT EXISTS (SELECT 1 FROM "
                    "InstanceDetails d WHERE d.InstanceID = r.ParentInstanceID AND d.InstanceNumber = "
                    "r.ParentInstanceNumber)"),
              Rows{});
    for (const std::string &file : table("SELECT FilePath FROM FileIDs WHERE OwnedByAO = 0")) {
      EXPECT_TRUE(std::filesystem::exists(file)) << "no file " << file;
    }
  }
  static std::string critical(const std::string &text) {
    return box(text, com::prompt::ok_only | com::prompt::icon_critical, "TemplateLib");
  }

  std::string gen(const std::string &name) const { return app_ + "/SHARED/gen/" + name; }

  com::Ptr<qv::I_AOObject> station_, group_, def_, scale_, report_;
};

TEST_F(CreationRoad, ThreeStationsWriteTheirRecordsFilesAndRowsAndAreAnnouncedOnce) {
  const com::Variant hub = listener();
  const std::string id = create(3);
  EXPECT_EQ(table("SELECT InstanceID FROM InstanceDefinitions WHERE BaseObjectName = 'ST'"), Rows{id});

  const Rows alarm_rows = alarms();
  EXPECT_EQ(values_of(alarm_rows),
            (Rows{"G1|Group 1", "LVL|10|m1", "G2|Group 2", "LVL|20|m2", "G3|Group 3", "LVL|30|m3"}));
  const Rows point_rows = points();
  EXPECT_EQ(values_of(point_rows), (Rows{"PT1|250", "PT2|250", "PT3|250"}));
  for (int32_t n = 1; n <= 3; ++n) {
    const std::string name = "st" + std::to_string(n);
    const std::string note = n == 1 ? "low" : n == 2 ? "mid" : "high";
    EXPECT_EQ(bytes(gen(name + ".txt")), "Station " + std::to_string(n) + "|note " + note + "|end " + name + "\r\n");
  }

  // Each record and file named by the row of its instance.
  Rows written = ids_of(alarm_rows);
  for (const std::string &row : ids_of(point_rows)) written.push_back(row);
  EXPECT_EQ(sorted(table("SELECT RowID FROM RowIDs")), sorted(written));
  EXPECT_EQ(
      table("SELECT \"Table\", InstanceNumber FROM RowIDs ORDER BY \"Table\", InstanceNumber"),
      (Rows{"ALMDEF|1", "ALMDEF|2", "ALMDEF|3", "ALMGRP|1", "ALMGRP|2", "ALMGRP|3", "SCALE|1", "SCALE|2", "SCALE|3"}));
  EXPECT_EQ(table("SELECT InstanceNumber, FilePath, OwnedByAO FROM FileIDs ORDER BY InstanceNumber"),
            (Rows{"1|" + gen("st1.txt") + "|0", "2|" + gen("st2.txt") + "|0", "3|" + gen("st3.txt") + "|0"}));

  // Station by station, its child templates in the order of their names: Group (and Def below
  // it), Report, Scale.
  EXPECT_EQ(record_and_file_changes(),
            (std::vector<std::string>{"1", "1", "8", "1", "1", "1", "8", "1", "1", "1", "8", "1"}));
  EXPECT_EQ(heard_before_marker(hub), "2(3):-,-,AObjectInstancesRoot||1\n");
}

TEST_F(CreationRoad, ARefusedDefinitionRemovesStationThreeWithAllBelowItAndTheOthersStayWhole) {
  data("deadbands.txt", "10\r\n20\r\nabc\r\n");
  answer({"msgbox 1", "msgbox 1"});
  EXPECT_EQ(create(3), "");
  EXPECT_EQ(questions(),
            (std::vector<std::string>{
                critical("The record cannot be written\\r\\nThe value is not a valid number\\r\\n\\r\\nTable: Alarm "
                         "Definitions\\r\\nField: Deadband %\\r\\nValue: abc"),
                critical("Error writing Qorv Record for  Def ")}));
  EXPECT_EQ(server_->LastErrorNumber, 999);

  EXPECT_EQ(instances(),
            (Rows{"DEF|1", "DEF|2", "GROUP|1", "GROUP|2", "RPT|1", "RPT|2", "SCALE|1", "SCALE|2", "ST|1", "ST|2"}));
  EXPECT_EQ(values_of(alarms()), (Rows{"G1|Group 1", "LVL|10|m1", "G2|Group 2", "LVL|20|m2"}));
  EXPECT_EQ(values_of(points()), (Rows{"PT1|250", "PT2|250"}));
  EXPECT_TRUE(std::filesystem::exists(gen("st2.txt")));
  EXPECT_FALSE(std::filesystem::exists(gen("st3.txt")));
  // Station 3's group was written and deleted again.
  const std::vector<std::string> heard = record_and_file_changes();
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(heard.end() - 2, heard.end()), (std::vector<std::string>{"1", "3"}));
  expect_invariants();
}

TEST_F(CreationRoad, AReportThePathCheckRefusesLeavesStationThreeAsFarAsItWasMade) {
  data("reports.txt", "st1\r\nst2\r\n../../outside\r\n");
  answer({"msgbox 1"});
  EXPECT_EQ(create(3), "");
  EXPECT_EQ(questions(), std::vector<std::string>{critical("Error writing File for  Report ")});
  EXPECT_EQ(instances(), (Rows{"DEF|1", "DEF|2", "DEF|3", "GROUP|1", "GROUP|2", "GROUP|3", "RPT|1", "RPT|2", "SCALE|1",
                               "SCALE|2", "ST|1", "ST|2", "ST|3"}));
  EXPECT_EQ(values_of(alarms()),
            (Rows{"G1|Group 1", "LVL|10|m1", "G2|Group 2", "LVL|20|m2", "G3|Group 3", "LVL|30|m3"}));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "outside.txt"));
  EXPECT_FALSE(std::filesystem::exists(app_ + "/outside.txt"));
  EXPECT_EQ(table("SELECT InstanceNumber FROM FileIDs ORDER BY InstanceNumber"), (Rows{"1", "2"}));
  expect_invariants();
}

TEST_F(CreationRoad, InstancesAddedByCountOrByNumberWriteTheirRecordsAndFilesToo) {
  data("deadbands.txt", "10\r\n20\r\n30\r\n40\r\n50\r\n");
  data("notes.txt", "n1\r\nn2\r\nn3\r\nn4\r\nn5\r\n");
  data("reports.txt", "st1\r\nst2\r\nst3\r\nst4\r\nst5\r\n");
  const std::string id = create(2);
  bool feedback = false;
  EXPECT_EQ(client_->AddObjectInstances(app_, 1, nullptr, id, "", feedback), id);
  // Instance 5, its child objects taking the same number where it is free.
  EXPECT_EQ(client_->CreateIObjectInstance(app_, "", id, 5, feedback), id);
  EXPECT_EQ(instances(), (Rows{"DEF|1",   "DEF|2",   "DEF|3", "DEF|5", "GROUP|1", "GROUP|2", "GROUP|3",
                               "GROUP|5", "RPT|1",   "RPT|2", "RPT|3", "RPT|5",   "SCALE|1", "SCALE|2",
                               "SCALE|3", "SCALE|5", "ST|1",  "ST|2",  "ST|3",    "ST|5"}));
  EXPECT_EQ(values_of(alarms()), (Rows{"G1|Group 1", "LVL|10|m1", "G2|Group 2", "LVL|20|m2", "G3|Group 3", "LVL|30|m3",
                                       "G5|Group 5", "LVL|50|m5"}));
  EXPECT_EQ(values_of(points()), (Rows{"PT1|250", "PT2|250", "PT3|250", "PT5|250"}));
  EXPECT_EQ(bytes(gen("st3.txt")), "Station 3|note n3|end st3\r\n");
  EXPECT_EQ(bytes(gen("st5.txt")), "Station 5|note n5|end st5\r\n");
  expect_invariants();
}

TEST_F(CreationRoad, ADisabledStationHasItsRowsAndNeitherRecordsNorFilesNorChildObjects) {
  station_->put_DisableVariable("{InstanceNumber}");
  station_->put_DisableValue("2");
  station_ = server_->UpdateObject(station_);
  Log log;
  const com::Ptr<FeedbackLog> feedback = com::make<FeedbackLog>(log);
  feedback->listen(server_);
  EXPECT_NE(create(3), "");
  EXPECT_EQ(table("SELECT BaseObjectName, InstanceNumber, InstanceDisabled FROM InstanceDetails ORDER BY "
                  "BaseObjectName, InstanceNumber"),
            (Rows{"DEF|1|0", "DEF|2|0", "GROUP|1|0", "GROUP|2|0", "RPT|1|0", "RPT|2|0", "SCALE|1|0", "SCALE|2|0",
                  "ST|1|0", "ST|2|-1", "ST|3|0"}));
  EXPECT_EQ(log, (Log{"ask Searching for Objects in Group  ST ", "ask Creating  ST.1 ", "ask Creating  ST.1.GROUP.1 ",
                      "ask Creating  ST.1.GROUP.1.DEF.1 ", "ask Creating  ST.1.RPT.1 ", "ask Creating  ST.1.SCALE.1 ",
                      "ask Creating  ST.2 ", "ask Skipping Object  ST.2 ", "ask Creating  ST.3 ",
                      "ask Creating  ST.3.GROUP.2 ", "ask Creating  ST.3.GROUP.2.DEF.2 ", "ask Creating  ST.3.RPT.2 ",
                      "ask Creating  ST.3.SCALE.2 ", "end", "end"}));
  // Station 3's child objects number on from Station 1's.
  EXPECT_EQ(values_of(alarms()), (Rows{"G1|Group 1", "LVL|10|m1", "G2|Group 2", "LVL|20|m2"}));
  EXPECT_EQ(values_of(points()), (Rows{"PT1|250", "PT2|250"}));
  EXPECT_EQ(table("SELECT FilePath FROM FileIDs ORDER BY InstanceNumber"), (Rows{gen("st1.txt"), gen("st2.txt")}));
  EXPECT_FALSE(std::filesystem::exists(gen("st3.txt")));
  expect_invariants();
}

}  // namespace
}  // namespace instancetest
