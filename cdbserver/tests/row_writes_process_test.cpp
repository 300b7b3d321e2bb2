// Row writes and deletions of the tree and grid interfaces as a client in another process meets
// them, with the hub and a sink in processes of their own: rows appended to a table opened for
// writing with the tags they name, rows added and updated from values or record objects with
// the fields they changed, and rows deleted by the path's row, by a list or all at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "hub_sink.h"
#include "interfaces/qorv_grid.h"
#include "interfaces/qorv_tree.h"
#include "interfaces/tag_writes.h"
#include "raised_error.h"
#include "rows_application.h"
#include "sample_rows.h"
#include "sessions/ErrorCodes.h"

namespace {

using cdbserver::testing::arg;
using cdbserver::testing::raised;
using cdbserver::testing::HubSink;
using com::Variant;
using Names = std::vector<std::string>;

// Holds one server object through both its grid and tree interfaces, so a test can write through
// one and read the result back through the other.
class RowWrites : public cdbserver::testing::RowsApplication {
 protected:
  // The base constructor has written the tables, with ten NUMBERS rows, and the members are
  // initialized before this body runs, so the server is pointed at an install directory that is
  // already filled.
  RowWrites() : RowsApplication(10) { grid_->put_Qorv(install()); }

  com::Ptr<qv::ITableData> rows_of(const std::string &path) { return rows_of(rows_path({path})); }
  com::Ptr<qv::ITableData> rows_of(com::Ptr<qv::IRecordPath> path) {
    Variant no_skip = Variant::missing(), no_list = Variant::missing();
    return grid_->GetTableData(path, arg(int32_t{1000}), arg(false), arg(false), arg(std::string()), no_skip,
                               no_list);
  }
  // Reads the table afresh through the grid on each call, so what it returns is what is stored now
  // and not what a test wrote. Items count from 1 while the returned vector counts from 0: the
  // third row is values(...)[2].
  Names values(const std::string &path, const std::string &field) {
    com::Ptr<qv::ITableData> data = rows_of(path);
    Names found;
    for (int32_t j = 1; j <= data->get_Count(); ++j) {
      found.push_back(data->get_Item(Variant(j))->get_Fields()->get_Item(Variant(field))->get_Value());
    }
    return found;
  }
  // Identifiers in the same row order as values, so ids(t)[2] and values(t, f)[2] speak of one row
  // as long as nothing is written between the two calls.
  std::vector<std::string> ids(const std::string &path) {
    com::Ptr<qv::ITableData> data = rows_of(path);
    std::vector<std::string> found;
    for (int32_t j = 1; j <= data->get_Count(); ++j) found.push_back(data->get_Item(Variant(j))->get_RowID());
    return found;
  }
  // The text form of a path as the events carry it: its object, and its text.
  static std::string event_path(com::Ptr<qv::IRecordPath> path) {
    // PathText is asked twice and differs only in its third argument: 0 yields the object that
    // goes between the angle brackets, 1 the text after the comma.
    std::string object, text;
    path->PathText(true, false, 0, false, object);
    path->PathText(true, false, 1, false, text);
    return "<" + object + ">," + text;
  }
  // The path of task ALARM in SHARED, levels as for rows_path.
  com::Ptr<qv::IRecordPath> alarm_path(const std::vector<std::string> &levels) {
    // rows_path has already set task ROWS; setting the task again replaces it and leaves the
    // levels as they were added.
    com::Ptr<qv::IRecordPath> path = rows_path(levels);
    path->put_Task("ALARM");
    return path;
  }
  // The colon makes rows_path add the rest as a row selection, so row must be an identifier of
  // that table, such as one from ids.
  com::Ptr<qv::IRecordPath> with_row(const std::string &table, const std::string &row) {
    return rows_path({table + ":" + row});
  }

  // Must stay declared before grid_ and tree_: members are initialized in declaration order, and
  // both interfaces are queried from this object.
  Variant server_ = com::CreateObject("QorvCDBServer.cQorv6");
  com::Ptr<qv::IQorvGrid> grid_ = com::query<qv::IQorvGrid>(server_.object());
  com::Ptr<qv::IQorvTree> tree_ = com::query<qv::IQorvTree>(server_.object());
};

// ---- The tree's appends

class TreeAppends : public RowWrites {
 protected:
  // A field array (0 To 2, 0 To n) of values and attribute texts.
  static Variant columns(const std::vector<std::pair<std::string, std::string>> &values) {
    // Both dimensions start at 0 but data starts at 1, so index 0 stays unset in each. Two pairs
    // give bounds (0 To 2, 0 To 2), with the values at (1,1) and (1,2) and their attribute texts
    // at (2,1) and (2,2).
    com::Array array(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(values.size())}});
    for (size_t j = 0; j < values.size(); ++j) {
      array.set({1, static_cast<int32_t>(j + 1)}, Variant(values[j].first));
      array.set({2, static_cast<int32_t>(j + 1)}, Variant(values[j].second));
    }
    return Variant(std::move(array));
  }
  // The attribute text of a stored tag with another description.
  std::string changed(const std::string &tag) {
    // Loads the stored attributes whole and replaces only the description, so the text differs
    // from the stored tag in that one respect. It overwrites whatever attributes_ held before,
    // which is why callers get a text and not the object.
    bool exists = false;
    attributes_->put_AttributeText(grid_->GetTagAttributes(tag, exists));
    EXPECT_TRUE(exists) << tag;
    attributes_->put_Description("Another description");
    return attributes_->get_AttributeText();
  }
  std::string new_tag(const std::string &tag) {
    // attributes_ is shared with changed, so without clearing it a new tag would carry over
    // attributes of the tag handled last.
    attributes_->Clear();
    attributes_->put_TagName(tag);
    attributes_->put_Domain("SHARED");
    attributes_->put_TypeName("ANALOG");
    return attributes_->get_AttributeText();
  }
  // Opens a new handle for each row, so successive appends in a test do not depend on the state an
  // earlier write left in its handle. The default mode lets a row name an existing tag without
  // altering that tag.
  int32_t append(const std::string &table, const Variant &fields, int32_t mode = qv::QV6KeepExisting,
                 bool reset = false) {
    int32_t handle = tree_->OpenForWrite(rows_path({table}));
    return tree_->WriteRecord(fields, mode, reset, handle);
  }

  com::Ptr<qv::ITagAttributes> attributes_ = com::create<qv::ITagAttributes>("QorvCDBObjects.cTagAttributes");
};

// TAGGED has the fields T, B and U, and a tag-information field follows T. Three columns therefore
// span T, the information field and B: FLOW goes to T, the information field takes nothing, and
// "first" goes to B. The blank third column is there only to raise the count. B is read back as
// FIRST because the stored text is in capitals.
TEST_F(TreeAppends, ColumnsGoToTheFieldsThatTakeValuesUpToTheSmallerCount) {
  EXPECT_EQ(0, append("TAGGED", columns({{"FLOW", ""}, {"first", ""}, {"", ""}})));
  EXPECT_EQ((Names{"FLOW"}), values("TAGGED", "T"));
  EXPECT_EQ((Names{"FIRST"}), values("TAGGED", "B"));
  // Two columns reach T and the tag-information field after it, not B.
  EXPECT_EQ(0, append("TAGGED", columns({{"PUMP1", ""}, {"second", ""}})));
  EXPECT_EQ((Names{"FLOW", "PUMP1"}), values("TAGGED", "T"));
  EXPECT_NE("SECOND", values("TAGGED", "B").back());
}

// The last two appends use the same columns and mode and differ only in the reset flag, so the
// flag alone decides between error 535 and a new row.
TEST_F(TreeAppends, TagsOfTheRowAreCreatedInTheModeGivenAndTheFirstOnlyWhenReset) {
  // A blank value creates no tag, whatever its attribute text.
  EXPECT_EQ(0, append("TAGGED", columns({{"  ", new_tag("NOTMADE")}, {"b", ""}, {"", ""}, {"", ""}})));
  std::string not_made = "NOTMADE";
  EXPECT_FALSE(grid_->TagExists(not_made));

  // With the reset, the first tag takes the mode given and the second must not differ.
  EXPECT_EQ(0, append("TAGGED", columns({{"NEWONE", new_tag("NEWONE")}, {"b", ""}, {"", ""}}),
                      qv::QV6ModifyExisting, true));
  std::string made = "NEWONE";
  EXPECT_TRUE(grid_->TagExists(made));
  const size_t rows = values("TAGGED", "T").size();
  // The tag-information field takes no column, yet counts: a fourth column reaches U.
  const Variant both_differ =
      columns({{"FLOW", changed("FLOW")}, {"b", ""}, {"PUMP1", changed("PUMP1")}, {"", ""}});
  // FLOW, as the first tag, still gets the keep-existing mode, but PUMP1 falls under the stricter
  // rule and its changed description raises 535. The row count taken before shows that the refusal
  // leaves no row behind.
  EXPECT_EQ(535, raised([&] { append("TAGGED", both_differ, qv::QV6KeepExisting, true); }).number());
  EXPECT_EQ(rows, values("TAGGED", "T").size());
  // Without the reset the keep-existing mode holds for PUMP1 too, so both differing texts are
  // accepted and the row is added.
  EXPECT_EQ(0, append("TAGGED", both_differ, qv::QV6KeepExisting, false));
  EXPECT_EQ(rows + 1, values("TAGGED", "T").size());
}

// The same row is written twice, once with priority 0 and once with 5, so the refusal can only
// come from the range of PRIORITY. The sink is created first because it must be listening before
// the accepted write.
TEST_F(TreeAppends, ARefusedInsertIs531WithTheDetailAndAnAcceptedOneEvent1) {
  HubSink sink;
  // ALARM's groups: GROUP, DESCR, ACKTAG, HORN and PRIORITY, whose range starts at 1.
  auto groups = [&] { return alarm_path({"ALMGRP"}); };
  int32_t handle = tree_->OpenForWrite(groups());
  const com::Error refused = raised([&] {
    tree_->WriteRecord(columns({{"NEWG", ""}, {"d", ""}, {"", ""}, {"OFF", ""}, {"0", ""}}), 0, false, handle);
  });
  EXPECT_EQ(531, refused.number());
  EXPECT_EQ(0u, refused.source().find("QorvTree:WriteRecord")) << refused.source();
  EXPECT_NE(std::string::npos, refused.source().find("||Return Value = -17,FldName=PRIORITY,FldValue=0"))
      << refused.source();

  // A new handle is opened for the second write, so its success does not rest on what the refused
  // write left in the first one.
  handle = tree_->OpenForWrite(groups());
  EXPECT_EQ(0, tree_->WriteRecord(columns({{"NEWG", ""}, {"d", ""}, {"", ""}, {"OFF", ""}, {"5", ""}}), 0, false,
                                  handle));
  ASSERT_TRUE(sink.received(1));
  const std::string log = sink.log();
  EXPECT_EQ(0u, log.find("1(3):<")) << log;
  EXPECT_NE(std::string::npos, log.find("ALMGRP")) << log;
  // An added row has no list of changed fields: its event stops at the comma after which an
  // update's event carries its bracketed list.
  EXPECT_EQ(",\n", log.substr(log.size() - 2)) << log;
}

TEST_F(TreeAppends, ANewRowOfASequencedTableComesAfterTheLast) {
  // The first column is for SEQNUM and is left blank, so the test supplies no position. Rows are
  // read in SEQNUM order, and O11 coming after the ten rows O1 to O10 shows that the server chose
  // a higher number.
  EXPECT_EQ(0, append("ORDERED", columns({{"", ""}, {"o11", ""}})));
  EXPECT_EQ("O11", values("ORDERED", "NAME").back());
}

TEST_F(TreeAppends, AFirstRowGoesIntoATableWithoutRows) {
  // EMPTY has a single field, so one column is enough; there is no earlier row here for the new
  // one to follow.
  EXPECT_EQ(0, append("EMPTY", columns({{"e1", ""}})));
  EXPECT_EQ(Names{"E1"}, values("EMPTY", "NAME"));
}

// An unknown table and an unknown task are told apart by number, 520 and 517. For the table, the
// code of the failed opening is added to the standard description after "||", while the source
// names only the method.
TEST_F(TreeAppends, OpeningForWriteAnswersAHandleOrTheErrorOfTheOpening) {
  EXPECT_NE(0, tree_->OpenForWrite(rows_path({"EMPTY"})));
  const com::Error no_table = raised([&] { tree_->OpenForWrite(rows_path({"NOSUCH"})); });
  EXPECT_EQ(520, no_table.number());
  EXPECT_EQ("QorvTree:OpenForWrite", no_table.source());
  EXPECT_EQ(cdbserver::ErrorDescription(520) + "||Return Value = -2", no_table.description());
  com::Ptr<qv::IRecordPath> other_task = rows_path({"NUMBERS"});
  other_task->put_Task("NOSUCH");
  EXPECT_EQ(517, raised([&] { tree_->OpenForWrite(other_task); }).number());
}

// ---- Deletions

class Deletions : public RowWrites {};

TEST_F(Deletions, ThePathsOwnRowOrTheListedRowsEachWithOneEvent) {
  HubSink sink;
  // The path names no row and no list is given, so there is nothing to delete: the answer is still
  // 0 and all ten rows stay.
  EXPECT_EQ(0, tree_->DeleteRecord(rows_path({"NUMBERS"}), Variant::missing()));
  EXPECT_EQ(10u, ids("NUMBERS").size());

  const std::vector<std::string> id = ids("NUMBERS");
  // Element 0 is left unset and the rows start at 1. The blank element 2 is passed over without an
  // error or an event, so two of the ten rows go, in list order.
  com::Array list(com::VarType::Variant, {{0, 3}});
  list.set({1}, Variant(id[1]));
  list.set({2}, Variant(std::string(" ")));
  list.set({3}, Variant(id[4]));
  EXPECT_EQ(0, tree_->DeleteRecord(rows_path({"NUMBERS"}), Variant(list)));
  EXPECT_EQ(8u, ids("NUMBERS").size());
  ASSERT_TRUE(sink.received(2));
  EXPECT_EQ("3(2):" + event_path(with_row("NUMBERS", id[1])) + "\n3(2):" + event_path(with_row("NUMBERS", id[4])) +
                "\n",
            sink.log());

  // The first entry now matches no row. The call answers 1 but goes on to the later entries, so
  // id[6] is still deleted and 8 rows become 7. Identifiers read before the first deletion remain
  // usable because they do not shift as row positions would.
  list.set({1}, Variant(std::string("{00000000-0000-0000-0000-000000000000}")));
  list.set({3}, Variant(id[6]));
  EXPECT_EQ(1, tree_->DeleteRecord(rows_path({"NUMBERS"}), Variant(list)));
  EXPECT_EQ(7u, ids("NUMBERS").size());
}

// Deletes once through the grid and once through the tree. H1 is the house with two rooms and a
// door related to it, and the NUMBERS path selects its row while its filter admits that same row
// alone.
TEST_F(Deletions, ARowGoesWithItsRelatedRowsAndUnderAFilterTheLastAdmittedRowIsAnnounced) {
  HubSink sink;
  const std::string first_house = ids("HOUSE")[0];
  EXPECT_EQ(0, grid_->DeleteRecord(arg(with_row("HOUSE", first_house)), arg(Variant::missing())));
  EXPECT_EQ((Names{"H2", "H3"}), values("HOUSE", "HOUSE"));
  EXPECT_EQ(0, rows_of(rows_path({"HOUSE:" + ids("HOUSE")[0], "DOOR"}))->get_Count());
  ASSERT_TRUE(sink.received(1));

  const std::string third = ids("NUMBERS")[2];
  com::Ptr<qv::IRecordPath> filtered = rows_path({R"(NUMBERS?NAME="N00003")"});
  // The row is set on the path after the filter, so the path carries both; the deletion leaves the
  // filter with no row to admit, and an event is still expected.
  filtered->SetRowID(third, 0, "");
  EXPECT_EQ(0, tree_->DeleteRecord(filtered, Variant::missing()));
  EXPECT_EQ(9u, ids("NUMBERS").size());
  ASSERT_TRUE(sink.received(2));
  // Two deletions give exactly two events, so nothing further is announced for the rooms and the
  // door that belonged to H1.
  EXPECT_EQ(2, sink.count());
}

// PLAIN holds the three rows P1 to P3 and EMPTY none, so the three events all come from PLAIN, and
// emptying a table without rows raises nothing.
TEST_F(Deletions, EmptyingATableAnnouncesEachRow) {
  HubSink sink;
  tree_->DeleteTable(rows_path({"EMPTY"}));
  tree_->DeleteTable(rows_path({"PLAIN"}));
  EXPECT_EQ(0, rows_of("PLAIN")->get_Count());
  ASSERT_TRUE(sink.received(3));
  EXPECT_EQ(3, sink.count());
}

// ---- The grid's writes

class GridWrites : public RowWrites {
 protected:
  // Element 0 of values is a filler and the first field takes element 1. Without a message pointer
  // the validation text lands in a local and is dropped, so a test that expects a refusal should
  // pass one.
  int32_t write(const std::string &path, const Names &values, const std::string &row, bool new_record,
                std::string *message = nullptr) {
    std::string kept;
    Variant fields = list_of(values);
    return grid_->WriteRecord(arg(rows_path({path})), fields, row, message != nullptr ? *message : kept, new_record);
  }
};

TEST_F(GridWrites, AnUpdateWritesTheValuesByPositionAndAnnouncesEveryWrittenField) {
  HubSink sink;
  const std::string unknown = "{00000000-0000-0000-0000-000000000000}";
  // Here row is an identifier, while the next write passes the position "3"; the method takes
  // either form. An unknown row raises 536 instead of answering 1 as a refused row does.
  const com::Error not_found = raised([&] { write("NUMBERS", {"", "N00099", "lost"}, unknown, false); });
  EXPECT_EQ(536, not_found.number());
  EXPECT_EQ("QorvGrid_WriteRecord||Return Value = -9,Row Number=" + unknown, not_found.source());

  // Element 0 never counts, and a value past the last field is not written.
  EXPECT_EQ(0, write("NUMBERS", {"ignored", "n00003", "third", "surplus", "more"}, "3", false));
  EXPECT_EQ("third", values("NUMBERS", "NOTE")[2]);
  EXPECT_EQ(number_name(3), values("NUMBERS", "NAME")[2]);
  ASSERT_TRUE(sink.received(1));
  const std::string log = sink.log();
  EXPECT_EQ(0u, log.find("2(3):<")) << log;
  // (column, row) in order: the names, the values before and the stored values after.
  EXPECT_NE(std::string::npos, log.find(",[|||||NAME|N00003|N00003||NOTE|note 3|third]\n")) << log;
}

TEST_F(GridWrites, ARefusedRowAnswers1WithTheValidationTextAndNoEvent) {
  HubSink sink;
  std::string message;
  // After the filler come GROUP, DESCR, ACKTAG, HORN and PRIORITY. Only the priority of 0 is out
  // of range, and the grid reports it through its return value and message where the tree raises
  // 531.
  Variant fields = list_of({"", "PUMPS", "Pumps", "", "OFF", "0"});
  EXPECT_EQ(1, grid_->WriteRecord(arg(alarm_path({"ALMGRP"})), fields, cdbserver::testing::pumps_row, message,
                                  arg(false)));
  EXPECT_NE(std::string::npos,
            message.find("||Return Value = -17,FldName=PRIORITY,FldValue=0,ValFldName=Priority,ValFldValue=0,Msg="))
      << message;
  EXPECT_NE(std::string::npos, message.find(",TableName=ALMGRP,ValTableName=Alarm Groups")) << message;
  EXPECT_EQ(0, sink.count());
}

TEST_F(GridWrites, FieldsAfterTagInformationColumnsCarryTheirOwnValues) {
  HubSink sink;
  com::Ptr<qv::ITableData> before = rows_of(alarm_path({"ALMGRP:" + std::string(cdbserver::testing::pumps_row), "ALMDEF"}));
  ASSERT_GT(before->get_Count(), 0);
  com::Ptr<qv::IRecord> record = before->get_Item(Variant(1));
  com::Ptr<qv::IRecordFields> items = record->get_Fields();
  // Read before the new value is put, since the event has to show the old text and the record no
  // longer holds it afterwards.
  const std::string message_before = items->get_Item(Variant("MESSAGE"))->get_Value();
  items->get_Item(Variant("MESSAGE"))->put_Value("Changed message");
  std::string error;
  grid_->UpdateRObject(arg(alarm_path({"ALMGRP:" + std::string(cdbserver::testing::pumps_row), "ALMDEF"})), record,
                       error);
  EXPECT_EQ("", error);
  com::Ptr<qv::ITableData> after = rows_of(alarm_path({"ALMGRP:" + std::string(cdbserver::testing::pumps_row), "ALMDEF"}));
  // The row is looked up by identifier, not by position, so the check holds even if the update
  // changes the order of the rows.
  com::Ptr<qv::IRecordFields> stored = after->get_Item(Variant(record->get_RowID()))->get_Fields();
  for (int32_t i = 1; i <= stored->get_Count(); ++i) {
    const std::string name = stored->get_Item(Variant(i))->get_Name();
    // MESSAGE is compared with the literal because the record taken from before was itself edited.
    // Every other field must match its earlier value, so a value written one column off would show
    // up here.
    const std::string expected = name == "MESSAGE" ? "Changed message" : before->get_Item(Variant(1))->get_Fields()->get_Item(Variant(name))->get_Value();
    EXPECT_EQ(expected, stored->get_Item(Variant(i))->get_Value()) << name;
  }
  ASSERT_TRUE(sink.received(1));
  EXPECT_NE(std::string::npos, sink.log().find("|MESSAGE|" + message_before + "|Changed message")) << sink.log();
}

TEST_F(GridWrites, ANewRowComesAfterTheLastWithEvent1AndRefusedRecordsOnlyTellWhy) {
  HubSink sink;
  // After the filler the blank second element leaves SEQNUM to the server and "o11" goes to NAME.
  // The row argument is empty because new_record is true and there is no row to find.
  EXPECT_EQ(0, write("ORDERED", {"", "", "o11"}, "", true));
  EXPECT_EQ("O11", values("ORDERED", "NAME").back());
  ASSERT_TRUE(sink.received(1));
  EXPECT_EQ(",\n", sink.log().substr(sink.log().size() - 2));
  EXPECT_EQ(0u, sink.log().find("1(3):<"));

  auto record = com::create<qv::IRecord>("QorvCDBObjects.cRecord");
  for (const auto &[name, value] : std::vector<std::pair<std::string, std::string>>{
           {"GROUP", "NEWG"}, {"DESCR", "d"}, {"HORN", "OFF"}, {"PRIORITY", "0"}}) {
    // The fields are added by name and ACKTAG is left out, so this record does not depend on the
    // position of each value as the arrays do.
    record->get_Fields()->Add(name, value, Variant(0), Variant::nothing());
  }
  std::string message;
  grid_->WriteRObject(arg(alarm_path({"ALMGRP"})), record, message);
  EXPECT_NE(std::string::npos, message.find("FldName=PRIORITY")) << message;
  // The count is still the one event of the accepted row, so the refused record announced nothing
  // and its reason is found only in message.
  EXPECT_EQ(1, sink.count());
}

TEST_F(GridWrites, CreateTagAnswersWhetherTheTagWasWritten) {
  grid_->TableCount(arg(rows_path({"NUMBERS"})));  // the session the tags are written in
  auto attributes = com::create<qv::ITagAttributes>("QorvCDBObjects.cTagAttributes");
  attributes->put_TagName("GRIDTAG");
  attributes->put_Domain("SHARED");
  attributes->put_TypeName("ANALOG");
  std::string name = "GRIDTAG", text = attributes->get_AttributeText(), unused = "kept";
  bool edit = false;
  EXPECT_TRUE(grid_->CreateTag(name, text, unused, edit));
  EXPECT_EQ("kept", unused);
  std::string bad = "BAD TAG NAME!";
  attributes->put_TagName(bad);
  text = attributes->get_AttributeText();
  // A name with spaces and an exclamation mark is refused by answering false, and no error is
  // raised.
  EXPECT_FALSE(grid_->CreateTag(bad, text, unused, edit));
}

}  // namespace
