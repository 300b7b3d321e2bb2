// The deep copy through the server program: a site with its areas and their units copied under
// another path, through a scratch file the test makes, with the hub and a recording sink in
// processes of their own and the copy's progress at a sink of the test process; refused values and
// differing tags settled by scripted answers; a scratch file that cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/events.h"
#include "dao/dao.h"
#include "interfaces/cdb_server.h"
#include "interfaces/qorv_tree.h"
#include "sample_server.h"
#include "table_file.h"
#include "table_filler.h"

namespace {

namespace fs = std::filesystem;
using cdbserver::testing::FileRows;
using cdbserver::testing::Lines;
using cdbserver::testing::TableFiller;
using com::Variant;

// SITE relates AREA by SITE, AREA relates UNIT by AREA; UNIT is sequenced. AREA, a child, sorts
// before its parent. SIZE's upper limit is written in later.
constexpr const char *copy_ac =
    "task \"COPY\", \"Copies\"\n"
    "ct \"SITE\", \"site\", \"Sites\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tfield \"SITE\", \"CHARACTER\", 8, , , , , , \"u\" relate \"AREA\", \"SITE\", \"\"\n"
    "\tfield \"OWNER\", \"TAG\", 32, , \"tagtypes\", , , , \"bu\"\n"
    "\tfield \"DESCR\", \"CHARACTER\", 40, , , , , , \"b\"\n"
    "\tfield \"SIZE\", \"NUMBER\", 3, , , \"1\", 1, HIGH, \"v\"\n"
    "\tindex \"SITENDX\", \"DOMAIN+SITE\", 0\nend\n"
    "ct \"AREA\", \"area\", \"Areas\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tselect \"SITE\", 8\n\tfield \"SITE\", \"CHARACTER\", 8, , , , , , \"ur\"\n"
    "\tfield \"AREA\", \"CHARACTER\", 8, , , , , , \"u\" relate \"UNIT\", \"AREA\", \"\"\n"
    "\tindex \"AREANDX\", \"DOMAIN+SITE+AREA\", 0\nend\n"
    "ct \"UNIT\", \"unit\", \"Units\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n\tseq \"SEQNUM\", 8\n"
    "\tselect \"AREA\", 8\n\tfield \"SEQNUM\", \"NUMBER\", 8, , , , , , \"r\"\n"
    "\tfield \"AREA\", \"CHARACTER\", 8, , , , , , \"ur\"\n\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"u\"\n"
    "\tfield \"TAG\", \"TAG\", 32, , \"tagtypes\", , , , \"bu\"\n"
    "\tindex \"UNITNDX\", \"DOMAIN+AREA+SEQNUM\", 0\nend\n";

void WriteCopyTask(const std::string &install, const std::string &high) {
  std::string text = copy_ac;
  text.replace(text.find("HIGH"), 4, high);
  std::ofstream(install + "/ac/copy.ac") << text;
}

// The progress of the copy as the client's sink receives it, one "description|max|min|current"
// a call.
class FeedbackSink final : public com::Object<FeedbackSink, qv::cQorv6Events> {
 public:
  void ProvideFeedback(const std::string &description, float max, float min, float current) override {
    calls.push_back(description + "|" + com::CStr(Variant(max)) + "|" + com::CStr(Variant(min)) + "|" +
                    com::CStr(Variant(current)));
  }
  Lines calls;
};

// The sample with the task COPY: in SHARED the site S1 (owner VALVE1, description "a=b, c", size
// 500) with the areas A1 (units U1 with tag VALVE2, and U2) and A2 (unit U3 with tag VALVE1), and
// the site S2 with the area A3 and its unit U4.
class DeepCopy : public cdbserver::testing::SampleServer {
 protected:
  DeepCopy() {
    WriteCopyTask(install(), "999");
    std::ofstream(install() + "/ac/ac2ct.map", std::ios::app)
        << "\nAC \"copy.ac\"\nBEGIN\n\tTASK \"COPY\"\n\tTITLE \"Copies\"\n\tCT \"SITE\"\n\tCT \"AREA\"\n\tCT "
           "\"UNIT\"\nEND\n";
    fs::copy(app(), second(), fs::copy_options::recursive);
    TableFiller fill(install(), app(), "copy.ac");
    for (const char *tag : {"VALVE1", "VALVE2"}) fill.add_tag(tag);
    QVCFG_CDB *site = fill.header("SITE");
    s1_ = fill.insert(site, {{"SITE", "S1"}, {"OWNER", "VALVE1"}, {"DESCR", "a=b, c"}, {"SIZE", "500"}});
    fill.insert(site, {{"SITE", "S2"}, {"OWNER", ""}, {"DESCR", "second"}, {"SIZE", "5"}});
    QVCFG_CDB *area = TableFiller::related(site);
    QVCFG_CDB *unit = TableFiller::related(area);
    fill.insert(area, {{"SITE", "S1"}, {"AREA", "A1"}});
    fill.insert(area, {{"SITE", "S1"}, {"AREA", "A2"}});
    fill.insert(area, {{"SITE", "S2"}, {"AREA", "A3"}});
    fill.insert(unit, {{"AREA", "A1"}, {"NAME", "U1"}, {"TAG", "VALVE2"}});
    fill.insert(unit, {{"AREA", "A1"}, {"NAME", "U2"}, {"TAG", ""}});
    fill.insert(unit, {{"AREA", "A2"}, {"NAME", "U3"}, {"TAG", "VALVE1"}});
    fill.insert(unit, {{"AREA", "A3"}, {"NAME", "U4"}, {"TAG", ""}});
    dao::CreateDeepCopyScratch(scratch_);
  }

  std::string second() const { return dir_ / "second"; }

  com::Ptr<qv::IRecordPath> path(const std::string &application, const char *domain, const std::string &row = "") {
    auto made = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    made->put_Application(application);
    made->put_Task("COPY");
    made->put_Domain(domain);
    made->AddLevel("SITE");
    if (!row.empty()) made->AddSelection("$ROW", row, Variant(), Variant());
    return made;
  }
  // Copies the rows that source names under the sites of destination; the member's answer.
  Variant deep_copy(com::Ptr<qv::IRecordPath> source, com::Ptr<qv::IRecordPath> destination) {
    return tree_->DeepCopy(source, destination, scratch_);
  }
  Variant copy_s1(const std::string &to = "") {
    return deep_copy(path(app(), "SHARED", s1_), path(to.empty() ? app() : to, "USER"));
  }
  // The rows of a table of an application in domain USER.
  static Lines copied(const Lines &rows) {
    Lines user;
    for (const std::string &row : rows) {
      if (row.starts_with("USER|")) user.push_back(row.substr(5));
    }
    return user;
  }
  Lines sites(const std::string &application) {
    return copied(FileRows(application, "site", {"DOMAIN", "SITE", "OWNER", "DESCR", "SIZE"}));
  }
  Lines areas(const std::string &application) {
    return copied(FileRows(application, "area", {"DOMAIN", "SITE", "AREA"}));
  }
  Lines units(const std::string &application) {
    return copied(FileRows(application, "unit", {"DOMAIN", "AREA", "NAME", "TAG"}));
  }
  // The type of a tag of the second application.
  std::string tag_type(const std::string &name) {
    for (const std::string &row : FileRows(second(), "object", {"TAGNAME", "TAGTYPE"})) {
      if (row.starts_with(name + "|")) return row.substr(name.size() + 1);
    }
    return "";
  }
  // The dialogs the prompt service was asked for, in order.
  Lines asked_forms() {
    Lines forms;
    std::istringstream log(environment_.log());
    for (std::string line; std::getline(log, line);) {
      for (const char *name : {"frmTagError", "frmFieldError"}) {
        if (line.find(std::string("form ") + name) != std::string::npos) forms.push_back(name);
      }
    }
    return forms;
  }

  com::Ptr<qv::IQorvTree> tree_ = com::query<qv::IQorvTree>(server_.object());
  std::string scratch_ = dir_ / "scratch.mdb";
  std::string s1_;
};

TEST_F(DeepCopy, ASiteIsCopiedWithItsAreasAndUnitsIntoAnotherDomain) {
  com::Ptr<FeedbackSink> progress = com::make<FeedbackSink>();
  com::advise(server_, qv::cQorv6Events::iid, Variant(progress->dispatch()));
  const Variant answer = copy_s1();
  EXPECT_TRUE(answer.is_empty());

  EXPECT_EQ(Lines({"S1|VALVE1|a=b, c|500"}), sites(app()));
  EXPECT_EQ(Lines({"S1|A1", "S1|A2"}), [&] {
    Lines rows = areas(app());
    std::sort(rows.begin(), rows.end());
    return rows;
  }());
  EXPECT_EQ(Lines({"A1|U1|VALVE2", "A1|U2|", "A2|U3|VALVE1"}), units(app()));
  // Each copy has a new identifier and the library's place after the last row of its parent's.
  const Lines identifiers = copied(FileRows(app(), "unit", {"DOMAIN", "ROWID", "SEQNUM"}));
  ASSERT_EQ(3u, identifiers.size());
  const Lines source_units = FileRows(app(), "unit", {"ROWID"});
  for (const std::string &row : identifiers) {
    const std::string id = row.substr(0, row.find('|'));
    EXPECT_EQ(1, std::count(source_units.begin(), source_units.end(), id)) << row;
  }
  EXPECT_EQ(10000, std::stoi(identifiers[0].substr(identifiers[0].find('|') + 1)));

  // One added row a pasted row, in the paste's order: tables by name, then level and selection.
  const Lines lines = events();
  std::string tables;
  for (const std::string &line : lines) {
    const std::string head = "1(3):<" + app() + "/COPY/USER/";
    EXPECT_EQ(0u, line.find(head)) << line;
    tables += line.substr(head.size(), line.find('!') - head.size()) + " ";
  }
  EXPECT_EQ("AREA AREA SITE UNIT UNIT UNIT ", tables) << joined(lines);

  const Lines expected_progress{"Formatting Records ...   Sites |10|0|0", "Formatting Records ...   Areas |10|0|0",
                                "Formatting Records ...   Units |10|0|0", "Formatting Records ...   Units |10|0|0",
                                "Writing Record  1 |6|0|1",               "Writing Record  2 |6|0|2",
                                "Writing Record  3 |6|0|3",               "Writing Record  4 |6|0|4",
                                "Writing Record  5 |6|0|5",               "Writing Record  6 |6|0|6"};
  EXPECT_EQ(expected_progress, progress->calls);
}

TEST_F(DeepCopy, TheScratchFileKeepsTheDumpedRowsInTheContractsColumns) {
  copy_s1();
  auto database = dao::DBEngine::Instance().Workspaces(0).OpenDatabase(scratch_);
  auto rows = database->OpenRecordset("SELECT * FROM Records ORDER BY rowid");
  Lines dumped;
  for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
    std::string row;
    for (const char *column : {"CDBName", "Level", "FieldValues", "SelectionValues", "FieldAttributes", "Sequence"}) {
      const Variant value = rows->Field(column);
      row += (row.empty() ? "" : " ; ") + (value.is_null() ? std::string("NULL") : com::CStr(value));
    }
    dumped.push_back(row);
  }
  ASSERT_EQ(6u, dumped.size());
  // Parent first, each followed by its subtree; "," and "=" of a value escaped.
  EXPECT_EQ(0u, dumped[0].find("SITE ; 1 ; SITE=S1,OWNER=VALVE1,DESCR=a%3Db%2C c,SIZE=500 ; SITE=S1 ; "
                                "OWNER=TAGNAME%3DVALVE1%2CTAGDOMAIN%3DSHARED%2CTAGTYPE%3DANALOG%2C"))
      << dumped[0];
  EXPECT_EQ(" ; NULL", dumped[0].substr(dumped[0].size() - 7));
  EXPECT_EQ(0u, dumped[1].find("AREA ; 2 ; ")) << dumped[1];
  EXPECT_NE(std::string::npos, dumped[1].find(" ; SITE=S1,AREA=A1 ;  ; NULL")) << dumped[1];
  EXPECT_EQ(0u, dumped[2].find("UNIT ; 3 ; ")) << dumped[2];
  EXPECT_EQ(" ; 10000", dumped[2].substr(dumped[2].size() - 8));
  EXPECT_EQ(0u, dumped[3].find("UNIT ; 3 ; ")) << dumped[3];
  EXPECT_EQ(0u, dumped[4].find("AREA ; 2 ; ")) << dumped[4];
  EXPECT_EQ(0u, dumped[5].find("UNIT ; 3 ; ")) << dumped[5];
}

TEST_F(DeepCopy, WithoutARowTheWholeSelectionIsCopiedAndAnUnknownRowCopiesNothing) {
  deep_copy(path(app(), "SHARED", "{00000000-0000-0000-0000-000000000000}"), path(app(), "USER"));
  EXPECT_TRUE(sites(app()).empty());

  deep_copy(path(app(), "SHARED"), path(app(), "USER"));
  EXPECT_EQ(Lines({"S1|VALVE1|a=b, c|500", "S2||second|5"}), sites(app()));
  EXPECT_EQ(3u, areas(app()).size());
  EXPECT_EQ(4u, units(app()).size());
  const Lines lines = events();
  EXPECT_EQ(9u, lines.size()) << joined(lines);
}

TEST_F(DeepCopy, TagsMissingInAnotherApplicationAreMadeWithTheirAttributes) {
  copy_s1(second());
  EXPECT_EQ(Lines({"S1|VALVE1|a=b, c|500"}), sites(second()));
  EXPECT_EQ("ANALOG", tag_type("VALVE1"));
  EXPECT_EQ("ANALOG", tag_type("VALVE2"));
  EXPECT_TRUE(asked_forms().empty());
}

// The second application defines both tags as DIGITAL, which the copied rows propose as ANALOG:
// S1 (VALVE1) and U1 (VALVE2) conflict, and U3 (VALVE1) while VALVE1 is not changed.
class TagConflicts : public DeepCopy {
 protected:
  TagConflicts() {
    {
      TableFiller fill(install(), second(), "copy.ac");
      for (const char *tag : {"VALVE1", "VALVE2"}) fill.add_tag(tag, "DIGITAL");
    }
    fs::copy(second(), kept(), fs::copy_options::recursive);
  }
  std::string kept() const { return dir_ / "second.kept"; }
  // The second application as the fixture made it, and a fresh prompt log.
  void restart() {
    fs::remove_all(second());
    fs::copy(kept(), second(), fs::copy_options::recursive);
    fs::remove(environment_.prompt_log());
    fs::remove(environment_.prompt_script() + ".pos");
  }
};

TEST_F(TagConflicts, EachAnswerOfTheDialogWritesTheTagsAsChosen) {
  struct Case {
    Lines script;
    size_t dialogs;
    const char *types;  // of VALVE1 and VALVE2 afterwards
  };
  const Case cases[] = {
      {{"form frmTagError 1", "form frmTagError 1", "form frmTagError 1"}, 3, "DIGITAL DIGITAL"},
      {{"form frmTagError 3", "form frmTagError 3"}, 2, "ANALOG ANALOG"},
      {{"form frmTagError 2"}, 1, "DIGITAL DIGITAL"},
      {{"form frmTagError 4"}, 1, "ANALOG ANALOG"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.script[0]);
    restart();
    environment_.write_script(c.script);
    copy_s1(second());
    EXPECT_EQ(c.dialogs, asked_forms().size()) << environment_.log();
    EXPECT_EQ(c.types, tag_type("VALVE1") + " " + tag_type("VALVE2"));
    EXPECT_EQ(Lines({"S1|VALVE1|a=b, c|500"}), sites(second()));
    EXPECT_EQ(Lines({"A1|U1|VALVE2", "A1|U2|", "A2|U3|VALVE1"}), units(second()));
    EXPECT_FALSE(server_holds_files_of(second()));
  }
}

TEST_F(TagConflicts, CancelEndsTheCopyWithoutAnErrorKeepingWhatWasPasted) {
  environment_.write_script({"form frmTagError 0"});
  EXPECT_NO_THROW(copy_s1(second()));
  EXPECT_EQ(1u, asked_forms().size()) << environment_.log();
  // The areas sort before their site, whose tag ended the paste.
  EXPECT_EQ(2u, areas(second()).size());
  EXPECT_TRUE(sites(second()).empty());
  EXPECT_TRUE(units(second()).empty());
  EXPECT_EQ("DIGITAL", tag_type("VALVE1"));
  EXPECT_FALSE(server_holds_files_of(second()));
}

// The upper limit of SIZE lowered to 100 after the rows were written: S1's 500 is refused.
class RefusedValues : public DeepCopy {
 protected:
  RefusedValues() { WriteCopyTask(install(), "100"); }
};

TEST_F(RefusedValues, YesAndACorrectedValuePasteTheRow) {
  environment_.write_script({"msgbox 6", "form frmFieldError 1 txtFValue=50"});
  copy_s1();
  EXPECT_EQ(Lines({"frmFieldError"}), asked_forms()) << environment_.log();
  EXPECT_NE(std::string::npos, environment_.log().find("has an invalid Field Value for  SIZE")) << environment_.log();
  EXPECT_EQ(Lines({"S1|VALVE1|a=b, c|50"}), sites(app()));
  EXPECT_EQ(3u, units(app()).size());
}

TEST_F(RefusedValues, NoOrCancelEndTheCopySilently) {
  for (const Lines &script : {Lines{"msgbox 7"}, Lines{"msgbox 6", "form frmFieldError 0 txtFValue=50"}}) {
    SCOPED_TRACE(script.back());
    environment_.write_script(script);
    EXPECT_NO_THROW(copy_s1());
    EXPECT_TRUE(sites(app()).empty());
    EXPECT_TRUE(units(app()).empty());
  }
  // The areas, pasted before their site, stay: twice.
  EXPECT_EQ(4u, areas(app()).size());
  EXPECT_FALSE(server_holds_files_of(app()));
}

TEST_F(DeepCopy, ARowOfATableNotBelowTheDestinationEndsThePasteWithItsBox) {
  com::Ptr<qv::IRecordPath> alarms = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  alarms->put_Application(app());
  alarms->put_Task("ALARM");
  alarms->put_Domain("USER");
  alarms->AddLevel("ALMGRP");
  EXPECT_NO_THROW(deep_copy(path(app(), "SHARED", s1_), alarms));
  EXPECT_NE(std::string::npos, environment_.log().find("msgbox \"Error  528 : ")) << environment_.log();
  EXPECT_TRUE(areas(app()).empty());
  EXPECT_TRUE(events().empty());
  EXPECT_FALSE(server_holds_files_of(app()));
}

TEST_F(DeepCopy, AScratchFileThatCannotBeUsedRaisesItsErrorAndLeavesNoSession) {
  fs::remove(scratch_);
  std::ofstream(dir_ / "text.mdb") << std::string(200, 'x');
  const std::string narrow = dir_ / "narrow.mdb";
  dao::CreateDeepCopyScratch(narrow);
  {
    auto database = dao::DBEngine::Instance().Workspaces(0).OpenDatabase(narrow);
    database->Execute("DROP TABLE Records");
    database->Execute("CREATE TABLE Records (CDBName TEXT, Level INTEGER)");
  }
  const std::pair<std::string, int32_t> cases[] = {
      {scratch_, 3024}, {dir_ / "text.mdb", 3343}, {narrow, 3078}};
  for (const auto &[file, number] : cases) {
    std::string name = file;
    com::Ptr<qv::IRecordPath> source = path(app(), "SHARED", s1_), destination = path(app(), "USER");
    try {
      tree_->DeepCopy(source, destination, name);
      ADD_FAILURE() << "no error for " << file;
    } catch (const com::Error &error) {
      EXPECT_EQ(number, error.number()) << error.description();
    }
    EXPECT_FALSE(server_holds_files_of(app()));
  }
  EXPECT_TRUE(sites(app()).empty());
}

}  // namespace
