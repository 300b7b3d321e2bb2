// The single-row writes of the grid's data interface, and the form's write of a record object,
// through the server program: where an inserted row goes, what a refused write answers, the
// events at a sink in another process, and a row copied into a second application with the tags
// it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/late_binding.h"
#include "interfaces/qorv_form.h"
#include "interfaces/records.h"
#include "sample_rows.h"
#include "sample_server.h"
#include "table_filler.h"

namespace {

namespace fs = std::filesystem;
using cdbserver::testing::Lines;
using cdbserver::testing::logged_update;
using cdbserver::testing::pumps_row;
using cdbserver::testing::TableFiller;
using cdbserver::testing::arg;
using com::Variant;

// A one-dimensional array of texts from element 1.
Variant values_of(const Lines &values) {
  // The bounds run from 0 to the number of values, and element 0 is never set. Two texts therefore
  // fill elements 1 and 2.
  com::Array array(com::VarType::Variant, {{0, static_cast<int32_t>(values.size())}});
  for (size_t i = 0; i < values.size(); ++i) array.set({static_cast<int32_t>(i + 1)}, Variant(values[i]));
  return Variant(std::move(array));
}

// The last item of a logged event: what follows its last ",".
std::string last_value(const std::string &line) { return line.substr(line.rfind(',') + 1); }

// Fixture for writes through data_ or form_. Most tests then check two independent traces: the
// rows that stored() reads from the application's tables, and the lines that events() returns from
// the sink. A refused write has to leave both unchanged.
class SingleRowWrites : public cdbserver::testing::SampleServer {
 protected:
  com::Ptr<qv::IRecordPath> path(const std::string &task, const std::string &domain, const Lines &levels,
                                 const std::string &application = "") {
    // An empty application stands for the fixture's own app(), so a test names one only to reach
    // another application.
    auto result = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    result->put_Application(application.empty() ? app() : application);
    result->put_Task(task);
    result->put_Domain(domain);
    for (const std::string &level : levels) {
      // A level is written as "TABLE" or "TABLE:row" and split at the first colon. Without a
      // colon, find gives npos and substr returns the whole text. AddSelection is not told which
      // level it belongs to, so it is called straight after that level's AddLevel.
      const size_t mark = level.find(':');
      result->AddLevel(level.substr(0, mark));
      if (mark != std::string::npos) result->AddSelection("$ROW", level.substr(mark + 1), Variant(), Variant());
    }
    return result;
  }
  com::Ptr<qv::IRecordPath> logdef() { return path("LOGGING", "USER", {"LOGDEF"}); }
  com::Ptr<qv::IRecordPath> groups() { return path("ALARM", "SHARED", {"ALMGRP"}); }

  // Rows of FLOW in LOGDEF of domain USER with the sequence values, in place of the sample's; their
  // identifiers.
  Lines logged_rows(const std::vector<int32_t> &sequences) {
    TableFiller logging(install(), app(), "logging.ac");
    logging.set_domain("USER");
    // The sample's rows have to go first: the tests compare the complete list of sequence values,
    // and any row left over would also change the neighbours of an insert.
    logging.clear(logging.header("LOGDEF"));
    Lines rows;
    // Identifiers are collected in the order of the sequences, so rows[i] is the row with
    // sequences[i]. Tests rely on this to name the row to follow.
    for (int32_t sequence : sequences) rows.push_back(logging.insert(logging.header("LOGDEF"), {{"TAGNAME", "FLOW"}}, sequence));
    return rows;
  }
  // The sequence values of LOGDEF's rows of USER in their order.
  Lines user_sequences() {
    Lines sequences = stored("logging.ac", "LOGDEF", "SEQNUM", false, "", "USER");
    // The stored numbers are trimmed so that they compare equal to plain texts such as those from
    // std::to_string.
    for (std::string &sequence : sequences) sequence = com::Trim(sequence);
    return sequences;
  }
  // A LOGDEF row's values in field order, as AddRecord takes them.
  // Its fields: DOMAIN, SEQNUM, TAGNAME, the tag's description and default, MODE, RATE, LOGFILE,
  // TRIGGER.
  static Variant log_row(const std::string &tag) {
    // The values are matched by position, so the tag's description and default need their empty
    // places. The 0 for SEQNUM is not what ends up in the table: the insert tests find a value
    // worked out from the neighbouring rows.
    return values_of({"USER", "0", tag, "", "", "PERIODIC", "60", "DATALOG", ""});
  }

  std::string add(com::Ptr<qv::IRecordPath> where, const Variant &values, const Variant &after = Variant::missing()) {
    // A successful AddRecord does not write to the message. Starting from a marker text lets a
    // test tell "left alone" from "set to empty", which an empty start would hide.
    std::string message = "untouched";
    data_->AddRecord(where, values, after, message);
    return message;
  }

  // A second interface on the same server object that the fixture already holds, so writes through
  // the form and through the grid reach the same application and sink.
  com::Ptr<qv::IQorvForm> form_ = com::query<qv::IQorvForm>(server_.object());
};

// ---- Where a new row goes: after a row by its identifier or number (AddRecord), after a position
// (UpdateRObject).

struct SequenceCase {
  const char *name;
  std::vector<int32_t> rows;
  int32_t after;     // 1-based position of the row the new one follows
  int32_t expected;  // the new row's sequence value; -1: nothing written
};

// Between two rows the new value is their midpoint: 10000 and 20000 give 15000. The midpoint of
// 10000 and 10003 is 10001.5, stored as the even 10002. Between 10000 and 10001 no whole number is
// free, so the insert is refused. After the last row 10000 is added, so 20000 is followed by
// 30000.
const SequenceCase sequence_cases[] = {
    {"Midway", {10000, 20000}, 1, 15000},
    {"HalfToTheEvenNeighbour", {10000, 10003}, 1, 10002},
    {"AfterTheSecondOfThree", {10000, 20000, 30000}, 2, 25000},
    {"NoFreeValue", {10000, 10001}, 1, -1},
    {"AfterTheLastRow", {10000, 20000}, 2, 30000},
};

// Each parameter pairs a sequence case with the route taken, false for AddRecord and true for the
// form, so both routes are held to the same expected values.
class InsertPlaces : public SingleRowWrites, public ::testing::WithParamInterface<std::tuple<SequenceCase, bool>> {
 protected:
  // Inserts after the case's row, by its identifier or through the form by its position; the
  // after-row identifier of the event, and the message.
  void insert_after(const SequenceCase &row_case, bool through_form, const Lines &rows, std::string &message) {
    if (!through_form) {
      // AddRecord takes the identifier of the row to follow. The case counts positions from 1 and
      // the vector from 0, hence the subtraction.
      message = add(arg(logdef()), log_row("FLOW"), Variant(rows[row_case.after - 1]));
      return;
    }
    // A record carries its fields by name, so unlike the value array of log_row it can leave out
    // DOMAIN, SEQNUM and the tag's information columns.
    com::Ptr<qv::IRecord> record = com::create<qv::IRecord>("QorvCDBObjects.cRecord");
    for (const auto &[name, value] : {std::pair{"TAGNAME", "FLOW"}, {"MODE", "PERIODIC"}, {"RATE", "60"},
                                      {"LOGFILE", "DATALOG"}}) {
      record->get_Fields()->Add(name, value, Variant(), Variant::nothing());
    }
    // The case is const, so the position goes into a variable of its own for the call.
    int32_t position = row_case.after;
    message = "untouched";
    form_->UpdateRObject(arg(logdef()), record, position, message);
  }
};

TEST_P(InsertPlaces, TheNewRowTakesTheSequenceBetweenItsNeighbours) {
  const auto &[row_case, through_form] = GetParam();
  const Lines rows = logged_rows(row_case.rows);
  std::string message;
  insert_after(row_case, through_form, rows, message);
  const Lines lines = events();
  Lines expected;
  for (int32_t sequence : row_case.rows) expected.push_back(std::to_string(sequence));
  // A refused insert answers with the text alone. No event is sent and the existing rows keep
  // their values, since nothing is resequenced on the way.
  if (row_case.expected == -1) {
    EXPECT_EQ("Error inserting.  Databases must be resequenced.", message);
    EXPECT_EQ(Lines{}, lines);
    EXPECT_EQ(expected, user_sequences());
    return;
  }
  EXPECT_EQ("untouched", message);
  // The 1-based position of the followed row is also the 0-based index of the slot behind it. With
  // rows 10000, 20000, 30000 and after = 2, the value 25000 goes in at index 2, between 20000 and
  // 30000.
  expected.insert(expected.begin() + row_case.after, std::to_string(row_case.expected));
  EXPECT_EQ(expected, user_sequences());
  ASSERT_EQ(1u, lines.size()) << joined(lines);
  // The identifier of the new row is not known beforehand, so the line is compared only up to its
  // opening brace. A find result of 0 means that the line starts with the text.
  EXPECT_EQ(0u, lines[0].find("1(3):<" + app() + "/LOGGING/USER/LOGDEF!$ROW={")) << lines[0];
  // The event ends with the identifier of the followed row, also on the form's route, where the
  // caller gave nothing but a position.
  EXPECT_EQ(rows[row_case.after - 1], last_value(lines[0]));
}

INSTANTIATE_TEST_SUITE_P(
    AfterARowAndAfterAPosition, InsertPlaces,
    ::testing::Combine(::testing::ValuesIn(sequence_cases), ::testing::Bool()),
    [](const ::testing::TestParamInfo<InsertPlaces::ParamType> &param_info) {
      // The suffix keeps the generated names apart, as GoogleTest requires: "Midway" goes through
      // AddRecord and "MidwayThroughTheForm" through the form.
      return std::string(std::get<0>(param_info.param).name) + (std::get<1>(param_info.param) ? "ThroughTheForm" : "");
    });

TEST_F(SingleRowWrites, ARowNumberNamesTheRowToFollowAndATableWithoutSequenceTakesTheRowAsItIs) {
  const Lines rows = logged_rows({10000, 20000, 30000});
  Variant by_identifier = Variant::missing(), no_position = Variant::missing();
  // Reads the second row by its identifier to learn the row number the server gives it. That
  // number is then passed as the row to follow, and the new value 25000 shows it was taken for the
  // row with 20000.
  const std::string second = form_->ReturnRecord(arg(logdef()), rows[1], by_identifier, no_position)->get_RowID();
  EXPECT_EQ("untouched", add(arg(logdef()), log_row("FLOW"), Variant(second)));
  EXPECT_EQ((Lines{"10000", "20000", "25000", "30000"}), user_sequences());
  EXPECT_EQ("untouched", add(arg(groups()), values_of({"VALVES", "Valves", "", "OFF", "3"}), Variant(std::string("1"))));
  // ALMGRP has no sequence to order by, so the row is found at the end although row 1 was named as
  // the one to follow. The event still reports that 1.
  EXPECT_EQ("VALVES", stored("alarm.ac", "ALMGRP", "GROUP").back());
  const Lines lines = events();
  ASSERT_EQ(2u, lines.size()) << joined(lines);
  EXPECT_EQ(second, last_value(lines[0]));
  EXPECT_EQ("1", last_value(lines[1]));
}

// ---- AddRecord

TEST_F(SingleRowWrites, AnAppendedRowIsAnnouncedAfterNoRowAndSurplusValuesArePassedOver) {
  logged_rows({10000});
  // LOGDEF has nine fields and ten values are given. The tenth, "extra", is ignored without a
  // message.
  EXPECT_EQ("untouched", add(arg(logdef()), values_of({"USER", "0", "FLOW", "", "", "PERIODIC", "60", "DATALOG", "", "extra"})));
  // No row to follow was given, so the new one goes behind the last: 10000 plus 10000 is 20000.
  // Its event has an empty last item.
  EXPECT_EQ((Lines{"10000", "20000"}), user_sequences());
  const Lines lines = events();
  ASSERT_EQ(1u, lines.size()) << joined(lines);
  EXPECT_EQ("", last_value(lines[0]));
}

TEST_F(SingleRowWrites, ARefusedAddAnswersTheLibrarysFieldAndMessageAndSendsNothing) {
  const std::string message = add(arg(groups()), values_of({"VALVES", "Valves", "", "OFF", "0"}));
  const std::string lead = "Return Value=-17,FldName=PRIORITY,FldValue=0,Msg=";
  // Asserted, because the two checks after it use the length of this lead as their starting
  // position in the message.
  ASSERT_EQ(0u, message.find(lead)) << message;
  EXPECT_LT(lead.size(), message.size());
  // Commas separate the pairs, so finding none after "Msg=" shows that the library's text brings
  // in no comma of its own and stays the last pair.
  EXPECT_EQ(std::string::npos, message.find(',', lead.size())) << message;
  EXPECT_EQ(Lines{}, events());
}

TEST_F(SingleRowWrites, AnAfterRowThatIsNotThereIsAnsweredAndNothingIsWritten) {
  logged_rows({10000});
  const std::string message = add(arg(logdef()), log_row("FLOW"), Variant(std::string("{NO-SUCH-ROW}")));
  // The missing row comes back as text in the message, with status -9, and is not raised as an
  // error. UpdateRecord differs here: for a missing row it raises 536.
  EXPECT_EQ("Return Value=-9,FldName=Row Number,FldValue={NO-SUCH-ROW},Msg=Unknown Error", message);
  EXPECT_EQ(Lines{"10000"}, user_sequences());
  EXPECT_EQ(Lines{}, events());
}

// ---- UpdateRecord

TEST_F(SingleRowWrites, AnUpdateAnnouncesEveryWrittenFieldWithItsOwnValuesBeforeAndAfter) {
  // ALMDEF has tag-information fields after TAGNAME: each column still pairs with its field.
  std::string row;
  {
    // The filler lives only in this block, so it is gone before the server opens the same table
    // for the update.
    TableFiller alarms(install(), app(), "alarm.ac");
    row = alarms.insert(TableFiller::related(alarms.header("ALMGRP")),
                        {{"GROUP", "PUMPS"}, {"TAGNAME", "FLOW"}, {"ALMTYPE", "HI"}, {"LIMIT", "80"},
                         {"DEADBAND", "1"}, {"MESSAGE", "High flow"}});
  }
  // The path selects the group's row and then names ALMDEF without a selection, because the row to
  // update is passed to UpdateRecord separately.
  com::Ptr<qv::IRecordPath> definitions = path("ALARM", "SHARED", {std::string("ALMGRP:") + pumps_row, "ALMDEF"});
  // Unlike AddRecord, UpdateRecord clears the message on success, so the marker has to have become
  // empty afterwards.
  std::string message = "before";
  // GROUP, TAGNAME, the type and the description of the tag, ALMTYPE, LIMIT, DEADBAND, MESSAGE.
  data_->UpdateRecord(definitions, row, values_of({"PUMPS", "FLOW", "", "", "LO", "75", "1", "Low flow"}), message);
  EXPECT_EQ("", message);
  const Lines lines = events();
  ASSERT_EQ(1u, lines.size()) << joined(lines);
  const auto update = logged_update(lines[0]);
  EXPECT_NE(std::string::npos, update.text.find("/ALMDEF!$ROW=" + row)) << update.text;
  // Each column reads name=before>after. Fields whose value stays the same, such as GROUP and
  // DEADBAND, are announced as well.
  Lines wanted = {"GROUP=PUMPS>PUMPS", "TAGNAME=FLOW>FLOW", "ALMTYPE=HI>LO", "LIMIT=80>75", "DEADBAND=1>1",
                  "MESSAGE=High flow>Low flow"};
  Lines plain;
  for (const std::string &column : update.columns) {
    // The tag's type and description columns also bear the name TAGNAME. They are set aside, so
    // that only the real tag column is matched against the wanted list.
    if (column.find("TAGNAME=") == 0 && column != "TAGNAME=FLOW>FLOW") continue;
    plain.push_back(column);
  }
  // Eight columns are the six wanted ones plus the two tag-information columns that the loop above
  // left out.
  EXPECT_EQ(8u, update.columns.size()) << joined(update.columns);
  for (const std::string &column : wanted) {
    EXPECT_NE(plain.end(), std::find(plain.begin(), plain.end(), column)) << column << " in " << joined(update.columns);
  }
}

TEST_F(SingleRowWrites, AnUpdateOfARowThatIsNotThereIs536AfterClearingTheMessage) {
  std::string message = "before";
  try {
    data_->UpdateRecord(arg(groups()), "{NO-SUCH-ROW}", values_of({"PUMPS"}), message);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(536, error.number());
    EXPECT_EQ("QorvGrid_WriteRecord||Return Value = -9,Row Number={NO-SUCH-ROW}", error.source());
  }
  // The message was cleared before the error was raised, so a caller that catches it finds no
  // stale text there.
  EXPECT_EQ("", message);
  EXPECT_EQ(Lines{}, events());
}

// ---- FormatUpdateEArray

TEST_F(SingleRowWrites, TheFieldChangeArrayOfARowIsMadeThenCompleted) {
  std::string pumps = pumps_row;
  int32_t dimension = 0;
  Variant none = Variant::missing();
  // Called without an array, it makes one with a column per field: element 1 of a column is the
  // field's name, element 2 its present value, and element 3 stays empty for the value after the
  // write. The dimension comes back as 2.
  const Variant before = data_->FormatUpdateEArray(arg(groups()), pumps, dimension, none);
  EXPECT_EQ(2, dimension);
  const com::Array &columns = before.array();
  ASSERT_LT(1, columns.ubound(2));
  EXPECT_EQ("GROUP", com::CStr(columns.get({1, 1})));
  EXPECT_EQ("PUMPS", com::CStr(columns.get({2, 1})));
  EXPECT_TRUE(columns.get({3, 1}).is_empty());
  Variant given = before;
  // Given the earlier array, the call completes it: element 3 receives the value now stored and
  // the dimension becomes 3. Nothing was written in between, so before and after are both PUMPS.
  const Variant after = data_->FormatUpdateEArray(arg(groups()), pumps, dimension, given);
  EXPECT_EQ(3, dimension);
  EXPECT_EQ("PUMPS", com::CStr(after.array().get({3, 1})));

  // The 7 is a marker: for a row that does not exist the dimension is left alone, and the array
  // comes back without columns but with its three elements per column.
  dimension = 7;
  const Variant unknown = data_->FormatUpdateEArray(arg(groups()), "{NO-SUCH-ROW}", dimension, none);
  EXPECT_EQ(7, dimension);
  EXPECT_EQ(0, unknown.array().ubound(2));
  EXPECT_EQ(3, unknown.array().ubound(1));
}

// ---- CopyRecord into a second application

class CopyBetweenApplications : public SingleRowWrites {
 protected:
  // The second application is a fresh copy of the sample, while the tag SPILL and the new row are
  // added to app() only. The copy test therefore starts with both absent from the destination.
  CopyBetweenApplications() {
    fs::copy(QV_SAMPLES_DIR "/app", second(), fs::copy_options::recursive);
    TableFiller alarms(install(), app(), "alarm.ac");
    alarms.add_tag("SPILL", "DIGITAL");
    // LIMIT holds the tag name FLOW instead of a number. The row thus refers to two tags, SPILL,
    // which the second application lacks, and FLOW, which it has, and a copy has to treat them
    // differently.
    row_ = alarms.insert(TableFiller::related(alarms.header("ALMGRP")),
                         {{"GROUP", "PUMPS"}, {"TAGNAME", "SPILL"}, {"ALMTYPE", "HI"}, {"LIMIT", "FLOW"},
                          {"DEADBAND", "1"}, {"MESSAGE", "Spill"}});
  }
  std::string second() const { return dir_ / "second"; }
  com::Ptr<qv::IRecordPath> source() {
    // Both levels carry a row, since the source has to name the exact record. The destination
    // selects only the group row and leaves the new row's identifier to the server.
    return path("ALARM", "SHARED", {std::string("ALMGRP:") + pumps_row, "ALMDEF:" + row_});
  }
  com::Ptr<qv::IRecordPath> destination() {
    return path("ALARM", "SHARED", {std::string("ALMGRP:") + pumps_row, "ALMDEF"}, second());
  }
  std::string row_;
};

TEST_F(CopyBetweenApplications, AMissingTagIsCreatedBeforeTheRowAndEveryValueLandsInItsField) {
  const Lines flow_before = stored("object.ac", "object", "TAGDESCR", false, second());
  std::string message = "untouched";
  com::Ptr<qv::IRecordPath> from = source(), to = destination();
  data_->CopyRecord(from, to, "", message);
  EXPECT_EQ("untouched", message);
  const Lines lines = events();
  ASSERT_EQ(2u, lines.size()) << joined(lines);
  // The tag's event comes before the row's, which shows that the tag was created first. Only SPILL
  // is announced, as FLOW needed no creation.
  EXPECT_EQ("5(2):" + second() + ",SPILL", lines[0]);
  EXPECT_EQ(0u, lines[1].find("1(3):<" + second() + "/ALARM/SHARED/ALMGRP!$ROW=")) << lines[1];
  // The source row's identifier must not appear in the event, because the copy is a new row with
  // an identifier of its own.
  EXPECT_EQ(std::string::npos, lines[1].find(row_)) << "a new identifier";
  EXPECT_EQ("SPILL", stored("alarm.ac", "ALMGRP", "TAGNAME", true, second()).back());
  EXPECT_EQ("FLOW", stored("alarm.ac", "ALMGRP", "LIMIT", true, second()).back());
  EXPECT_EQ("Spill", stored("alarm.ac", "ALMGRP", "MESSAGE", true, second()).back());
  EXPECT_EQ("HI", stored("alarm.ac", "ALMGRP", "ALMTYPE", true, second()).back());
  // FLOW, which the row's limit names, was there already and is left as it was.
  EXPECT_EQ(flow_before.size() + 1, stored("object.ac", "object", "TAGDESCR", false, second()).size());
}

TEST_F(CopyBetweenApplications, ASourceWithoutRowCopiesNothing) {
  std::string message = "untouched";
  // The source path stops at ALMGRP without a selection, so there is no record to read. The call
  // then does nothing and leaves the marker in the message.
  com::Ptr<qv::IRecordPath> from = path("ALARM", "SHARED", {"ALMGRP"}), to = destination();
  data_->CopyRecord(from, to, "", message);
  EXPECT_EQ("untouched", message);
  EXPECT_EQ(Lines{}, events());
}

// ---- Deletions and tags, through the tree and the grid

TEST_F(SingleRowWrites, DeletionsAnswerTheRowsThatStayedAndTheFormsTagGoesToTheGrid) {
  const Lines rows = logged_rows({10000, 20000, 30000, 40000});
  // Blank elements are passed over; a row that is not there stays counted.
  Variant list = values_of({"", rows[0], "  ", "{NO-SUCH-ROW}"});
  // Of the four elements one names a stored row and one a missing row. The answer counts what
  // could not be deleted, so it is 1 and not 3.
  EXPECT_EQ(1, data_->DeleteRecords(arg(logdef()), list));
  std::string row = rows[1];
  EXPECT_EQ(0, data_->DeleteRecord(arg(logdef()), row));
  row = rows[2];
  EXPECT_EQ(0, form_->DeleteRecord(arg(logdef()), row));
  EXPECT_EQ(Lines{"40000"}, user_sequences());
  const Lines lines = events();
  ASSERT_EQ(3u, lines.size()) << joined(lines);
  // Three rows were deleted through three different members, and each gave one event in the order
  // of rows. The missing row gave none.
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(0u, lines[i].find("3(")) << lines[i];
    EXPECT_NE(std::string::npos, lines[i].find(rows[i])) << lines[i];
  }

  std::string name = "GATEACK", attributes = "TAGNAME=GATEACK,TAGDOMAIN=SHARED,TAGTYPE=DIGITAL", message;
  bool edit = false;
  EXPECT_TRUE(form_->CreateTag(name, attributes, message, edit));
  EXPECT_TRUE(form_->TagExists(name));
}

// ---- UpdateRObject

TEST_F(SingleRowWrites, TheFormAppendsARecordAndHandsTheWrittenRowBack) {
  com::Ptr<qv::IRecord> record = com::create<qv::IRecord>("QorvCDBObjects.cRecord");
  for (const auto &[name, value] : {std::pair{"GROUP", "VALVES"}, {"DESCR", "Valves"}, {"HORN", "OFF"},
                                    {"PRIORITY", "3"}}) {
    record->get_Fields()->Add(name, value, Variant(), Variant::nothing());
  }
  // Position 0 means append; the insert tests above pass positions from 1.
  int32_t append = 0;
  std::string message = "untouched";
  form_->UpdateRObject(arg(groups()), record, append, message);
  EXPECT_EQ("untouched", message);
  // The record that came back is the written row: its row number and its stored values.
  ASSERT_TRUE(record);
  // The record passed in had no row identifier, so a number here shows that it was filled from the
  // written row.
  EXPECT_LT(0, std::stoi(record->get_RowID())) << record->get_RowID();
  EXPECT_EQ("VALVES", record->get_Fields()->get_Item(Variant("GROUP"))->get_Value());
  EXPECT_EQ("3", com::Trim(record->get_Fields()->get_Item(Variant("PRIORITY"))->get_Value()));
  const Lines lines = events();
  ASSERT_EQ(1u, lines.size()) << joined(lines);
  EXPECT_EQ(0u, lines[0].find("1(3):<" + app() + "/ALARM/SHARED/ALMGRP!$ROW={")) << lines[0];
  EXPECT_EQ("", last_value(lines[0]));
}

TEST_F(SingleRowWrites, TheFormCreatesTheTagsItsItemsCarryAndKeepsThoseThatExist) {
  auto tag = [](const std::string &name, const std::string &description) {
    auto attributes = com::create<qv::ITagAttributes>("QorvCDBObjects.cTagAttributes");
    attributes->put_AttributeText("TAGNAME=" + name + ",TAGDOMAIN=SHARED,TAGTYPE=DIGITAL,TAGDESCR=" + description);
    attributes->put_TagName(name);
    return Variant(attributes);
  };
  // Both records carry attributes for the same tag VALVEACK, but with the group's name as its
  // description. This makes visible which of the two descriptions was stored.
  for (const char *group : {"VALVES", "GATES"}) {
    com::Ptr<qv::IRecord> record = com::create<qv::IRecord>("QorvCDBObjects.cRecord");
    record->get_Fields()->Add("GROUP", group, Variant(), Variant::nothing());
    record->get_Fields()->Add("ACKTAG", "VALVEACK", Variant(), tag("VALVEACK", group));
    record->get_Fields()->Add("HORN", "OFF", Variant(), Variant::nothing());
    record->get_Fields()->Add("PRIORITY", "4", Variant(), Variant::nothing());
    int32_t append = 0;
    std::string message = "untouched";
    form_->UpdateRObject(arg(groups()), record, append, message);
    EXPECT_EQ("untouched", message);
  }
  const Lines lines = events();
  // Two rows and one tag make three events. The second record finds VALVEACK present and announces
  // only its row.
  ASSERT_EQ(3u, lines.size()) << joined(lines);
  EXPECT_EQ("5(2):" + app() + ",VALVEACK", lines[0]);
  EXPECT_EQ(0u, lines[1].find("1(3):")) << lines[1];
  EXPECT_EQ(0u, lines[2].find("1(3):")) << lines[2];
  // Both columns come from the same table in the same order, so names[i] and descriptions[i]
  // belong to one tag.
  const Lines names = stored("object.ac", "object", "TAGNAME"), descriptions = stored("object.ac", "object", "TAGDESCR");
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == "VALVEACK") {
      // The description is still the one from the first record, so the second, with GATES, did not
      // overwrite the existing tag.
      EXPECT_EQ("VALVES", descriptions[i]);
    }
  }
}

TEST_F(SingleRowWrites, TheFormsRefusalsAreAnswers) {
  // A field the table does not have.
  com::Ptr<qv::IRecord> record = com::create<qv::IRecord>("QorvCDBObjects.cRecord");
  record->get_Fields()->Add("GROUP", "VALVES", Variant(), Variant::nothing());
  record->get_Fields()->Add("COLOUR", "red", Variant(), Variant::nothing());
  int32_t append = 0;
  std::string message;
  form_->UpdateRObject(arg(groups()), record, append, message);
  // The unknown field is answered in the message with its name and value, not raised, so a caller
  // of the form has to look at the message after each write.
  EXPECT_EQ(0u, message.find("Unknown field||Return Value = -9,FldName=COLOUR,FldValue=red,")) << message;

  // A value the validation refuses, and a row that is not there.
  record = com::create<qv::IRecord>("QorvCDBObjects.cRecord");
  for (const auto &[name, value] : {std::pair{"GROUP", "VALVES"}, {"HORN", "OFF"}, {"PRIORITY", "0"}}) {
    record->get_Fields()->Add(name, value, Variant(), Variant::nothing());
  }
  form_->UpdateRObject(arg(groups()), record, append, message);
  // The form puts a lead text and "||" before the pairs and writes blanks around the first "=",
  // whereas AddRecord answers "Return Value=-17" with neither.
  EXPECT_NE(std::string::npos, message.find("||Return Value = -17,FldName=PRIORITY,FldValue=0,")) << message;
  // With a row identifier that does not exist, the answer is the bare text without status or field
  // pairs, and the priority refused just before does not show in it.
  record->put_RowID("9999");
  form_->UpdateRObject(arg(groups()), record, append, message);
  EXPECT_EQ("Unknown Error", message);
  EXPECT_EQ(Lines{}, events());
}

}  // namespace
