// Generated records moved under another parent row by UpdateRecord and MoveRecord, as the
// template library meets them from another process, with the hub and a sink in processes of
// their own: the record keeps its identifier and goes last under its new parent, the rows of
// its related tables at every depth follow it with theirs, and a refused move leaves every row
// as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app_obj_client.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "hub_sink.h"
#include "interfaces/app_obj_write.h"
#include "interfaces/tag_writes.h"
#include "raised_error.h"
#include "rows_application.h"
#include "sessions/ErrorCodes.h"
#include "table_file.h"
#include "table_filler.h"

namespace {

using cdbserver::testing::arg;
using cdbserver::testing::HubSink;
using cdbserver::testing::Pairs;
using cdbserver::testing::pairs_of;
using cdbserver::testing::raised;
using cdbserver::testing::TableFiller;
using com::Variant;
using Texts = std::vector<std::string>;

// Alarm-like groups, their definitions in sequence and, below each definition, its parts and
// below each part its pins: a related row of the moved record at the first and second depth.
constexpr const char *move_ac =
    "task \"MOVE\", \"Moves\"\n"
    "ct \"MVGRP\", \"mvgrp\", \"Move Groups\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tfield \"GROUP\", \"CHARACTER\", 8, , , , , , \"u\""
    " relate \"MVDEF\", \"GROUP\", \"\" relate \"MVNOTE\", \"GROUP\", \"\"\n"
    "\tindex \"MVGRPNDX\", \"DOMAIN+GROUP\", 0\nend\n"
    "ct \"MVDEF\", \"mvdef\", \"Move Definitions\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tselect \"GROUP\", 8\n\tseq \"SEQNUM\", 5\n"
    "\tfield \"GROUP\", \"CHARACTER\", 8, , , , , , \"ur\"\n"
    "\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"u\" relate \"MVPART\", \"NAME\", \"\"\n"
    "\tfield \"HORN\", \"KEY\", 3, , \"onoff\", \"OFF\", , , \"b\"\n"
    "\tfield \"NOTE\", \"CHARACTER\", 12, , , , , , \"b\"\n"
    "\tindex \"MVDEFNDX\", \"DOMAIN+GROUP+SEQNUM\", 0\nend\n"
    "ct \"MVPART\", \"mvpart\", \"Move Parts\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tselect \"NAME\", 8\n\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"ur\"\n"
    "\tfield \"PART\", \"CHARACTER\", 8, , , , , , \"u\" relate \"MVPIN\", \"PART\", \"\"\n"
    "\tfield \"MODE\", \"KEY\", 4, , \"partmode\", , , , \"b\"\n"
    "\tindex \"MVPARTNDX\", \"DOMAIN+NAME+PART\", 0\nend\n"
    "ct \"MVPIN\", \"mvpin\", \"Move Pins\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tselect \"PART\", 8\n\tfield \"PART\", \"CHARACTER\", 8, , , , , , \"ur\"\n"
    "\tfield \"PIN\", \"CHARACTER\", 8, , , , , , \"u\"\n\tindex \"MVPINNDX\", \"DOMAIN+PART+PIN\", 0\nend\n"
    "norowid\n"
    "ct \"MVNOTE\", \"mvnote\", \"Move Notes\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tselect \"GROUP\", 8\n\tfield \"GROUP\", \"CHARACTER\", 8, , , , , , \"ur\"\n"
    "\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"u\"\n\tindex \"MVNOTENDX\", \"DOMAIN+GROUP+NAME\", 0\nend\n";
constexpr const char *move_map =
    "\nAC \"move.ac\"\nBEGIN\n\tTASK \"MOVE\"\n\tTITLE \"Moves\"\n\tCT \"MVGRP\"\n\tCT \"MVDEF\"\n"
    "\tCT \"MVPART\"\n\tCT \"MVPIN\"\n\tCT \"MVNOTE\"\nEND\n";

// Groups G1 (definitions D1 and D2, the note N1), G2 (E1) and G3 (none); D1 has the parts P1
// and P2 (in mode HAND), and P1 the pin X1. Notes have no row identifiers.
class GeneratedMoves : public cdbserver::testing::RowsApplication {
 protected:
  explicit GeneratedMoves(bool asap = false) {
    std::ofstream(install() + "/ac/move.ac") << move_ac;
    std::ofstream(install() + "/ac/ac2ct.map", std::ios::app) << move_map;
    std::ofstream(install() + "/key/EN/partmode.key") << "AUTO 1 | A\nHAND 2 | H\n";
    {
      TableFiller fill(install(), app(), "move.ac");
      QVCFG_CDB *groups = fill.header("MVGRP");
      g1_ = fill.insert(groups, {{"GROUP", "G1"}});
      g2_ = fill.insert(groups, {{"GROUP", "G2"}});
      g3_ = fill.insert(groups, {{"GROUP", "G3"}});
      QVCFG_CDB *definitions = TableFiller::related(groups);
      d1_ = fill.insert(definitions, {{"GROUP", "G1"}, {"NAME", "D1"}, {"HORN", "ON"}, {"NOTE", "first"}});
      d2_ = fill.insert(definitions, {{"GROUP", "G1"}, {"NAME", "D2"}});
      e1_ = fill.insert(definitions, {{"GROUP", "G2"}, {"NAME", "E1"}});
      QVCFG_CDB *parts = TableFiller::related(definitions);
      p1_ = fill.insert(parts, {{"NAME", "D1"}, {"PART", "P1"}});
      p2_ = fill.insert(parts, {{"NAME", "D1"}, {"PART", "P2"}, {"MODE", "HAND"}});
      x1_ = fill.insert(TableFiller::related(parts), {{"PART", "P1"}, {"PIN", "X1"}});
      fill.insert(TableFiller::related(groups, 1), {{"GROUP", "G1"}, {"NAME", "N1"}});
    }
    server_ = cdbserver::testing::StartAppObjServer(install(), asap);
    writes_ = com::query<qv::IAppObjWrite>(server_.object());
  }

  // The paths of the definitions below a group and of the parts below a definition.
  com::Ptr<qv::IRecordPath> definitions(const std::string &group) { return move_path({"MVGRP:" + group, "MVDEF"}); }
  com::Ptr<qv::IRecordPath> parts(const std::string &group, const std::string &definition) {
    return move_path({"MVGRP:" + group, "MVDEF:" + definition, "MVPART"});
  }
  // The pins below P1, when it is below D1 below group.
  com::Ptr<qv::IRecordPath> pins(const std::string &group) {
    return move_path({"MVGRP:" + group, "MVDEF:" + d1_, "MVPART:" + p1_, "MVPIN"});
  }
  com::Ptr<qv::IRecordPath> move_path(const std::vector<std::string> &levels) {
    com::Ptr<qv::IRecordPath> path = rows_path(levels);
    path->put_Task("MOVE");
    return path;
  }
  // The identifiers of a path's rows, in order.
  Texts rows(com::Ptr<qv::IRecordPath> path) {
    std::string needed, start;
    Variant values, ids;
    int32_t all = 99999999;
    writes_->ReturnRecords(path, needed, values, ids, start, all);
    Texts found;
    for (int32_t k = 1; k <= ids.array().ubound(); ++k) found.push_back(com::CStr(ids.array().get({k})));
    return found;
  }
  // A stored value of a definition, or of a row of another path.
  std::string stored(const std::string &row, const std::string &field) { return stored(definitions(g1_), row, field); }
  std::string stored(com::Ptr<qv::IRecordPath> path, const std::string &row, const std::string &field) {
    std::string id = row;
    const Variant fields = writes_->ReturnRecordFields(path, id);
    if (!fields.is_object()) return "(no row)";
    return com::Trim(com::query<qv::IFields>(fields.object())->get_Item(Variant(field))->get_Value());
  }
  std::string update(const std::string &group, const std::string &row, const Pairs &values) {
    std::string id = row;
    Variant fields = pairs_of(values), tags = pairs_of({});
    int32_t mode = qv::QV6ModifyExisting, rules = 0;
    return writes_->UpdateRecord(arg(definitions(group)), id, fields, tags, mode, rules);
  }
  void move(const std::string &group, const std::string &row) {
    std::string id = row;
    Variant ignored = pairs_of({{"NOTE", "ignored"}});
    writes_->MoveRecord(arg(definitions(group)), id, ignored);
  }
  // D1 below G1 with its parts, and its pin, as the fixture made them.
  void ExpectD1AsMade() {
    EXPECT_EQ((Texts{d1_, d2_}), rows(definitions(g1_)));
    EXPECT_EQ((Texts{e1_}), rows(definitions(g2_)));
    EXPECT_EQ("G1", stored(d1_, "GROUP"));
    EXPECT_EQ("first", stored(d1_, "NOTE"));
    EXPECT_EQ((Texts{p1_, p2_}), rows(parts(g1_, d1_)));
    EXPECT_EQ((Texts{x1_}), rows(pins(g1_)));
  }

  std::string g1_, g2_, g3_, d1_, d2_, e1_, p1_, p2_, x1_;
  Variant server_;
  com::Ptr<qv::IAppObjWrite> writes_;
};

TEST_F(GeneratedMoves, AnUpdateUnderAnotherParentMovesTheRecordLastThereWithItsRelatedRows) {
  HubSink sink;
  EXPECT_EQ(d1_, update(g2_, d1_, {{"GROUP", "G2"}, {"NAME", "D1"}, {"HORN", "OFF"}, {"NOTE", "moved"}}));
  EXPECT_EQ((Texts{d2_}), rows(definitions(g1_)));
  EXPECT_EQ((Texts{e1_, d1_}), rows(definitions(g2_)));
  EXPECT_EQ("G2", stored(d1_, "GROUP"));
  EXPECT_EQ("OFF", stored(d1_, "HORN"));
  EXPECT_EQ("moved", stored(d1_, "NOTE"));
  EXPECT_EQ((Texts{p1_, p2_}), rows(parts(g2_, d1_)));
  EXPECT_EQ((Texts{x1_}), rows(pins(g2_)));
  ASSERT_TRUE(sink.received(1));
  const std::string log = sink.log();
  EXPECT_EQ(0u, log.find("4(3):<")) << log;
  EXPECT_NE(std::string::npos, log.find("|NOTE|first|moved")) << log;
  EXPECT_NE(std::string::npos, log.find("|HORN|ON|OFF|")) << log;
  EXPECT_EQ(1, sink.count());

  // Into a group without definitions, renamed: the parts follow the new name, keeping theirs.
  EXPECT_EQ(d1_, update(g3_, d1_, {{"GROUP", "G3"}, {"NAME", "D9"}}));
  EXPECT_EQ((Texts{d1_}), rows(definitions(g3_)));
  EXPECT_EQ("D9", stored(d1_, "NAME"));
  EXPECT_EQ((Texts{p1_, p2_}), rows(parts(g3_, d1_)));
  EXPECT_EQ("D9", stored(parts(g3_, d1_), p2_, "NAME"));
}

TEST_F(GeneratedMoves, AnUpdateUnderItsOwnParentWritesInPlaceAndKeepsItsPlace) {
  EXPECT_EQ(d1_, update(g1_, d1_, {{"GROUP", "G1"}, {"NAME", "D1"}, {"NOTE", "kept"}}));
  EXPECT_EQ((Texts{d1_, d2_}), rows(definitions(g1_)));
  EXPECT_EQ("kept", stored(d1_, "NOTE"));
  EXPECT_EQ((Texts{p1_, p2_}), rows(parts(g1_, d1_)));
}

TEST_F(GeneratedMoves, ARefusedMoveOrAnUnknownRowLeavesEveryRowAsItWas) {
  HubSink sink;
  const com::Error refused = raised([&] { update(g2_, d1_, {{"GROUP", "G2"}, {"NAME", "D1"}, {"HORN", "BAD"}, {"NOTE", "lost"}}); });
  EXPECT_EQ(525, refused.number());
  EXPECT_EQ(0u, refused.source().find("IAppObjWrite:UpdateRecord")) << refused.source();
  EXPECT_NE(std::string::npos, refused.source().find("||Return Value = -17,FldName=HORN,FldValue=BAD,"))
      << refused.source();
  ExpectD1AsMade();
  EXPECT_EQ("ON", stored(d1_, "HORN"));

  const std::string unknown = "{00000000-0000-0000-0000-000000000000}A";
  EXPECT_EQ(536, raised([&] { update(g2_, unknown, {{"NAME", "D1"}}); }).number());
  move(g2_, unknown);  // no record, so none that moved
  ExpectD1AsMade();
  // Only the next write reaches the sink.
  update(g1_, d2_, {{"GROUP", "G1"}, {"NAME", "D2"}});
  ASSERT_TRUE(sink.received(1));
  EXPECT_EQ(0u, sink.log().find("2(3):<")) << sink.log();
  EXPECT_EQ(1, sink.count());
}

TEST_F(GeneratedMoves, ARelatedRowThatItsTableNoLongerTakesStopsTheMoveBeforeAnythingChanges) {
  // The mode that P2 stores is no longer one of its key list's.
  std::ofstream(install() + "/key/EN/partmode.key") << "AUTO 1 | A\n";
  const com::Error refused = raised([&] { update(g2_, d1_, {{"GROUP", "G2"}, {"NAME", "D1"}}); });
  EXPECT_EQ(525, refused.number());
  EXPECT_NE(std::string::npos, refused.source().find("||Return Value = -17,FldName=MODE,FldValue=H,"))
      << refused.source();
  EXPECT_NE(std::string::npos, refused.source().find(",TableName=MVPART,")) << refused.source();
  ExpectD1AsMade();
}

TEST_F(GeneratedMoves, AMoveKeepsTheValuesAndAnnouncesThemAsBothOldAndNew) {
  HubSink sink;
  move(g1_, d1_);  // still below its parent
  move(g2_, d1_);
  EXPECT_EQ((Texts{e1_, d1_}), rows(definitions(g2_)));
  EXPECT_EQ("first", stored(d1_, "NOTE"));
  EXPECT_EQ("ON", stored(d1_, "HORN"));
  EXPECT_EQ((Texts{p1_, p2_}), rows(parts(g2_, d1_)));
  ASSERT_TRUE(sink.received(1));
  const std::string log = sink.log();
  EXPECT_EQ(0u, log.find("4(3):<")) << log;
  EXPECT_NE(std::string::npos, log.find("|NOTE|first|first")) << log;
  EXPECT_NE(std::string::npos, log.find("|GROUP|G1|G1|")) << log;
  EXPECT_EQ(1, sink.count());
}

TEST_F(GeneratedMoves, ARecordWithoutAnIdentifierIsNotMoved) {
  // N1, the first record of its file, named by its number below another group than its own.
  com::Ptr<qv::IRecordPath> notes = move_path({"MVGRP:" + g2_, "MVNOTE"});
  std::string row = "1";
  Variant fields = pairs_of({{"GROUP", "G2"}, {"NAME", "N9"}}), tags = pairs_of({});
  int32_t mode = qv::QV6ModifyExisting, rules = 0;
  const com::Error updated = raised([&] { writes_->UpdateRecord(notes, row, fields, tags, mode, rules); });
  EXPECT_EQ(538, updated.number());
  EXPECT_EQ("IAppObjWrite:UpdateRecord||Return Value = -9", updated.source());
  EXPECT_EQ(cdbserver::ErrorDescription(538), updated.description());
  const com::Error moved = raised([&] { writes_->MoveRecord(notes, row, fields); });
  EXPECT_EQ(538, moved.number());
  EXPECT_EQ("IAppObjWrite:MoveRecord||Return Value = -9", moved.source());
  EXPECT_EQ((Texts{"SHARED|G1|N1"}), cdbserver::testing::FileRows(app(), "mvnote", {"DOMAIN", "GROUP", "NAME"}));
}

class GeneratedMovesInASAPMode : public GeneratedMoves {
 protected:
  GeneratedMovesInASAPMode() : GeneratedMoves(true) {}
};

TEST_F(GeneratedMovesInASAPMode, OnlyMoveRecordAnnouncesItsMove) {
  HubSink sink;
  update(g2_, d1_, {{"GROUP", "G2"}, {"NAME", "D1"}});
  EXPECT_EQ((Texts{e1_, d1_}), rows(definitions(g2_)));
  move(g3_, d1_);
  EXPECT_EQ((Texts{d1_}), rows(definitions(g3_)));
  ASSERT_TRUE(sink.received(1));
  EXPECT_EQ(0u, sink.log().find("4(3):<")) << sink.log();
  EXPECT_EQ(1, sink.count());
}

}  // namespace
