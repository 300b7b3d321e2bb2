// The grid interface's reading services as a client in another process meets them: batches as
// table data and as arrays, paging with the backward fill, row identifiers some rows away,
// drilling into related tables and back, counts, the search and the tag queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "hub_sink.h"
#include "interfaces/cdb_data.h"
#include "interfaces/fields.h"
#include "interfaces/qorv_grid.h"
#include "rows_application.h"

namespace {

using cdbserver::testing::arg;
using com::Variant;
using Names = std::vector<std::string>;

// Fixture for the reading services, on an application whose NUMBERS table has ten rows, N00001 to
// N00010. Its helpers turn table data and batch arrays into plain lists of names.
class GridReads : public cdbserver::testing::RowsApplication {
 protected:
  // The interface pointer has its initialiser in the class, so it is ready when this body tells
  // the server where the installation is.
  GridReads() : RowsApplication(10) { grid_->put_Qorv(install()); }

  // What a GetTableData call passes; Missing for Skip and RecordIDList left out.
  struct Call {
    // More than any of the small tables here holds, so a call that leaves it alone gets the rest
    // of the table.
    int32_t number = 100;
    bool inclusive = false;
    std::string start = {};
    Variant skip = Variant::missing();
    Variant list = Variant::missing();
    bool more = false;  // as passed in
  };
  // What comes back from the call: the names, whether more rows follow, and the number of rows as
  // the service reports it.
  struct Answer {
    Names names = {};
    bool more = false;
    int32_t number = 0;
  };
  // The call is taken by value because the service writes into its arguments: more and number hold
  // the answer afterwards. Asking for 5 of the 3 houses returns with number at 3. The caller's
  // case stays as it was.
  Answer table_data(com::Ptr<qv::IRecordPath> path, Call call, const std::string &field = "NAME") {
    com::Ptr<qv::ITableData> data =
        grid_->GetTableData(path, call.number, call.more, call.inclusive, call.start, call.skip, call.list);
    return {names(data, field), call.more, call.number};
  }
  // Positions count from 1, and the integer in the Variant selects a row by position.
  static Names names(const com::Ptr<qv::ITableData> &data, const std::string &field = "NAME") {
    Names found;
    for (int32_t j = 1; j <= data->get_Count(); ++j) {
      found.push_back(data->get_Item(Variant(j))->get_Fields()->get_Item(Variant(field))->get_Value());
    }
    return found;
  }
  // The identifiers of the rows of a one-level path, in order.
  std::vector<std::string> ids(const std::string &table) {
    // Asks for more rows than the table has, from the beginning. The result counts from 0, so
    // element 1 is the identifier of row 2 and element 7 that of row 8.
    com::Ptr<qv::ITableData> data = grid_->GetTableData(arg(rows_path({table})), arg(int32_t{100}), arg(false),
                                                        arg(false), arg(std::string()), arg(Variant::missing()),
                                                        arg(Variant::missing()));
    std::vector<std::string> found;
    for (int32_t j = 1; j <= data->get_Count(); ++j) found.push_back(data->get_Item(Variant(j))->get_RowID());
    return found;
  }
  // The NAME values of a batch array, checking its shape and its record numbers on the way.
  static Names batch_names(const Variant &batch) {
    // The batch has three entries per record: the fields as an array of names and values, the
    // record number and the sequence text. Each row must have a NAME field, as the check below
    // takes the last name found.
    const com::Array &rows = batch.array();
    EXPECT_EQ(3, rows.ubound(1));
    Names found;
    for (int32_t r = 1; r <= rows.ubound(2); ++r) {
      // Kept in a variable of its own because row refers into it for the rest of the loop body.
      const Variant held = rows.get({1, r});
      const com::Array &row = held.array();
      for (int32_t k = 1; k <= row.ubound(2); ++k) {
        if (com::CStr(row.get({1, k})) == "NAME") found.push_back(com::CStr(row.get({2, k})));
      }
      // Record numbers follow the names in NUMBERS: N00007 without its first letter has the value
      // 7.
      EXPECT_EQ(com::Val(found.back().substr(1)), com::CLng(rows.get({2, r})));
      EXPECT_EQ("", com::CStr(rows.get({3, r})));  // NUMBERS has no sequence field
    }
    return found;
  }

  // Must stand before the interface pointer, whose initialiser uses it; members are initialised in
  // the order of their declaration.
  Variant server_ = com::CreateObject("QorvCDBServer.cQorv6");
  com::Ptr<qv::IQorvGrid> grid_ = com::query<qv::IQorvGrid>(server_.object());
};

TEST_F(GridReads, TableDataBatchesStartEndAndCountAsTheirArgumentsSay) {
  const std::vector<std::string> number_ids = ids("NUMBERS");
  ASSERT_EQ(10u, number_ids.size());
  // A condition after the question mark limits the path to the first five rows, so the end of the
  // batch is the end of the selection and not of the table.
  const std::string first_five = R"(NUMBERS?NAME<="N00005")";
  struct Case {
    const char *label;
    std::string path;
    Call call;
    Answer expected;
  };
  // With start at row 2 an exclusive batch is rows 3 to 5, three in number, and an inclusive one
  // rows 2 to 5, four in number. A full batch of 3 on 3 rows reports no more, though true was
  // passed in. A list returns its rows in its own order, 7 before 3, without the entries that
  // match none. Asking for zero from an inclusive start still gives that row.
  const std::vector<Case> cases = {
      {"5 on 3 rows", "HOUSE", {.number = 5, .more = true}, {{"H1", "H2", "H3"}, false, 3}},
      {"3 on 3 rows", "HOUSE", {.number = 3, .more = true}, {{"H1", "H2", "H3"}, false, 3}},
      {"2 on 3 rows", "HOUSE", {.number = 2}, {{"H1", "H2"}, true, 2}},
      {"after row 2 of 5", first_five, {.number = 10, .start = number_ids[1]}, {numbers(3, 5), false, 3}},
      {"from row 2 of 5", first_five, {.number = 10, .inclusive = true, .start = number_ids[1]},
       {numbers(2, 5), false, 4}},
      {"skip 2", "NUMBERS", {.number = 3, .skip = Variant(2)}, {numbers(3, 5), true, 3}},
      {"skip 0", "NUMBERS", {.number = 3, .skip = Variant(0)}, {numbers(1, 3), true, 3}},
      {"a list keeps More as passed", "NUMBERS", {.list = list_of({"", "7", "nosuch", "3"}), .more = true},
       {{number_name(7), number_name(3)}, true, 2}},
      {"a list keeps More as passed", "NUMBERS", {.list = list_of({"", "7", "nosuch", "3"}), .more = false},
       {{number_name(7), number_name(3)}, false, 2}},
      {"none asked for", "NUMBERS", {.number = 0}, {{}, true, 0}},
      {"none asked for from a row", "NUMBERS", {.number = 0, .inclusive = true, .start = number_ids[1]},
       {numbers(2, 2), true, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // HOUSE has no NAME field; its own name column is called HOUSE.
    const std::string field = c.path == "HOUSE" ? "HOUSE" : "NAME";
    const Answer got = table_data(rows_path({c.path}), c.call, field);
    EXPECT_EQ(c.expected.names, got.names);
    EXPECT_EQ(c.expected.more, got.more);
    EXPECT_EQ(c.expected.number, got.number);
  }
}

TEST_F(GridReads, TableDataCarriesThePathTheFieldsAndTheTagsAttributes) {
  com::Ptr<qv::IRecordPath> path = rows_path({"HOUSE"});
  com::Ptr<qv::ITableData> data =
      grid_->GetTableData(path, arg(int32_t{10}), arg(false), arg(false), arg(std::string()),
                          arg(Variant::missing()), arg(Variant::missing()));
  EXPECT_EQ(2, data->get_Fields()->get_Count());  // HOUSE and OWNER
  std::string expected_path, got_path;
  path->PathText(true, false, 0, false, expected_path);
  data->get_RecordPath()->PathText(true, false, 0, false, got_path);
  EXPECT_EQ(expected_path, got_path);
  bool exists = false;
  // Takes no path, so it relies on the session that the batch read above opened.
  const std::string flow = grid_->GetTagAttributes("FLOW", exists);
  ASSERT_TRUE(exists);
  com::Ptr<qv::IRecordField> owner = data->get_Item(Variant(1))->get_Fields()->get_Item(Variant("OWNER"));
  EXPECT_EQ("FLOW", owner->get_Value());
  ASSERT_TRUE(owner->get_TagAttributes());
  EXPECT_EQ(flow, owner->get_TagAttributes()->get_AttributeText());
  // The second house has no tag attributes in its OWNER field, so the pointer is null and not an
  // empty object.
  EXPECT_FALSE(data->get_Item(Variant(2))->get_Fields()->get_Item(Variant("OWNER"))->get_TagAttributes());

  // The same batch as arrays: field names in row 0, values after, identifiers from 1.
  Variant records, row_ids;
  int32_t number = 10;
  bool more = false, inclusive = false;
  std::string start;
  // The last argument is where a list of records may go. Text that is no list does not narrow the
  // batch: all three houses are expected.
  grid_->GetRecordsIntoArray(arg(rows_path({"HOUSE"})), number, more, records, row_ids, inclusive, start,
                             arg(Variant::missing()), arg(Variant("not a list")));
  const com::Array &table = records.array();
  ASSERT_EQ(3, table.ubound(2));
  // The first index is the field and the second the row, so this is the name of the second field,
  // and the next check reads the first field of the third house.
  EXPECT_EQ("OWNER", com::CStr(table.get({2, 0})));
  EXPECT_EQ("H3", com::CStr(table.get({1, 3})));
  EXPECT_EQ(data->get_Item(Variant(3))->get_RowID(), com::CStr(row_ids.array().get({3})));
}

TEST_F(GridReads, ReturnRecordsFillsBackwardsFromAStartRowThatRunsIntoTheEnd) {
  const std::vector<std::string> number_ids = ids("NUMBERS");
  struct Case {
    const char *label;
    std::string path;
    std::string start;
    bool restrict_fill;
    int32_t number;
    Names expected;
  };
  // Six rows are asked for after row 8, where two remain. With the fill the batch reaches back to
  // row 6; with the fill restricted it stays at rows 9 and 10. A start after row 2 has enough rows
  // ahead, so its batch of three is not moved.
  const std::vector<Case> cases = {
      {"after row 8, filled", "NUMBERS", number_ids[7], false, 6, numbers(6, 10)},
      {"after row 8, not filled", "NUMBERS", number_ids[7], true, 6, numbers(9, 10)},
      {"the path's own row is no start row", "NUMBERS:" + number_ids[7], "", false, 6, numbers(8, 10)},
      {"a batch that fits", "NUMBERS", number_ids[1], false, 3, numbers(3, 5)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    int32_t number = c.number;
    bool more = true, inclusive = false, tags = false, restrict_fill = c.restrict_fill;
    std::string start = c.start;
    const Variant batch = grid_->ReturnRecords(arg(rows_path({c.path})), number, more, inclusive, start, tags,
                                               restrict_fill);
    EXPECT_EQ(c.expected, batch_names(batch));
    // Only the batch that fits leaves rows behind it. One side is made a std::string because
    // comparing two character pointers would compare addresses.
    EXPECT_EQ(c.label == std::string("a batch that fits"), more);
    // The number asked for stays as passed even when fewer rows come back, unlike in GetTableData,
    // which reports the count there.
    EXPECT_EQ(c.number, number);
  }
}

TEST_F(GridReads, ReturnRowIDWalksFromItsStartRowAndStopsAtTheEnds) {
  const std::vector<std::string> id = ids("ORDERED");
  ASSERT_EQ(10u, id.size());
  struct Case {
    std::string start;
    int32_t offset;
    bool reverse;
    std::string expected;
  };
  // An offset that runs past an end stops at that end: two on from the ninth row gives the tenth,
  // and five back from the second gives the first. An offset of -1 goes straight to the last row,
  // or to the first in reverse. Zero returns the start row, and an unknown start row comes back
  // unchanged.
  const std::vector<Case> cases = {
      {id[3], 2, false, id[5]},  {id[8], 2, false, id[9]}, {id[3], 2, true, id[1]},  {id[1], 5, true, id[0]},
      {id[3], -1, false, id[9]}, {id[3], -1, true, id[0]}, {id[3], 0, false, id[3]}, {"{NO-SUCH-ROW}", 2, false, "{NO-SUCH-ROW}"},
  };
  for (const Case &c : cases) {
    // Fresh variables for each case, since the call takes its arguments from variables and the
    // table of cases is constant.
    std::string start = c.start;
    int32_t offset = c.offset;
    bool reverse = c.reverse;
    EXPECT_EQ(c.expected, grid_->ReturnRowID(arg(rows_path({"ORDERED"})), start, offset, reverse))
        << c.start << " " << c.offset << (c.reverse ? " reverse" : "");
  }
  // The same walk past the end on a table with row identifiers.
  const std::vector<std::string> number_ids = ids("NUMBERS");
  std::string ninth = number_ids[8];
  int32_t two = 2;
  bool forward = false;
  EXPECT_EQ(number_ids[9], grid_->ReturnRowID(arg(rows_path({"NUMBERS"})), ninth, two, forward));
}

TEST_F(GridReads, DrillingDownTakesARelatedTableByNumberOrNameAndUpFindsTheParentRow) {
  const std::vector<std::string> houses = ids("HOUSE");
  // HOUSE has two related tables, so 7 is out of range. The call falls back to the first one,
  // ROOM, and reports the number it used.
  int32_t number = 10, table_number = 7;
  std::string no_name;
  com::Ptr<qv::ITableData> rooms = grid_->DrillDown(arg(rows_path({"HOUSE"})), houses[0], number, table_number, no_name);
  EXPECT_EQ((Names{"R1", "R2"}), names(rooms));
  EXPECT_EQ(1, table_number);
  EXPECT_EQ(2, number);
  std::string child_path;
  rooms->get_RecordPath()->PathText(false, false, 0, false, child_path);
  // The path of the answer keeps the row that was drilled from, so a later DrillUp can find the
  // parent. It ends in /ROOM, which is the five characters compared next.
  EXPECT_NE(std::string::npos, child_path.find(houses[0])) << child_path;
  EXPECT_EQ("/ROOM", child_path.substr(child_path.size() - 5)) << child_path;

  // Reset to zero so that the name decides. The name is found in either case: door opens DOOR.
  table_number = 0;
  std::string door = "door";
  EXPECT_EQ((Names{"D1"}), names(grid_->DrillDown(arg(rows_path({"HOUSE"})), houses[0], arg(int32_t{10}),
                                                  table_number, door)));
  std::string no_such = "NOSUCH";
  table_number = 0;
  // An unknown name gives a null pointer and not an empty table.
  EXPECT_FALSE(grid_->DrillDown(arg(rows_path({"HOUSE"})), houses[0], arg(int32_t{10}), table_number, no_such));

  // Up from a room of H2: the parent's batch holds H2.
  bool more = false;
  std::string unused;
  com::Ptr<qv::ITableData> up =
      grid_->DrillUp(arg(rows_path({"HOUSE:" + houses[1], "ROOM"})), arg(int32_t{10}), unused, more);
  const Names up_names = names(up, "HOUSE");
  EXPECT_NE(up_names.end(), std::find(up_names.begin(), up_names.end(), "H2"));
  // A text index selects a row by its identifier, where an integer selects by position.
  EXPECT_TRUE(up->get_Item(Variant(houses[1])));
}

TEST_F(GridReads, DrillingUpFromTheTopAndDownWhereNothingIsBelow) {
  com::Ptr<qv::IRecordPath> top = rows_path({"HOUSE"});
  bool more = true;
  std::string unused;
  // Above the top level there is nothing to read. The answer is still an object, with no rows, no
  // fields and the path that was passed in.
  com::Ptr<qv::ITableData> none = grid_->DrillUp(top, arg(int32_t{10}), unused, more);
  EXPECT_EQ(0, none->get_Count());
  EXPECT_FALSE(none->get_Fields());
  std::string top_text, none_text;
  top->PathText(true, false, 0, false, top_text);
  none->get_RecordPath()->PathText(true, false, 0, false, none_text);
  EXPECT_EQ(top_text, none_text);

  // The start text shows that the call really replaces its outputs, here by empty arrays whose
  // upper bounds are 0.
  Variant records("before"), row_ids("before");
  grid_->DrillUpArray(top, arg(int32_t{10}), unused, more, records, row_ids);
  EXPECT_EQ(0, records.array().ubound(1));
  EXPECT_EQ(0, records.array().ubound(2));
  EXPECT_EQ(0, row_ids.array().ubound());

  Variant untouched_records("before"), untouched_ids("before");
  int32_t table_number = 1;
  std::string no_name;
  try {
    // NUMBERS has no related table, so the call raises an error. The outputs must then still hold
    // what the caller put in, which the two checks after it confirm.
    grid_->DrillDownArray(arg(rows_path({"NUMBERS"})), "", arg(int32_t{10}), untouched_records, untouched_ids,
                          table_number, no_name);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(91, error.number());
  }
  EXPECT_EQ("before", com::CStr(untouched_records));
  EXPECT_EQ("before", com::CStr(untouched_ids));

  // Down into the doors as arrays, by name.
  table_number = 0;
  std::string doors = "DOOR";
  Variant door_records, door_ids;
  grid_->DrillDownArray(arg(rows_path({"HOUSE"})), ids("HOUSE")[0], arg(int32_t{10}), door_records, door_ids,
                        table_number, doors);
  EXPECT_EQ(1, door_records.array().ubound(2));
}

TEST_F(GridReads, NothingForARecordPathIsError91AndTheServerGoesOn) {
  // A pointer that was never assigned is null, which is how a caller passes nothing for the path.
  com::Ptr<qv::IRecordPath> nothing;
  bool more = true;
  std::string unused;
  try {
    grid_->DrillUp(nothing, arg(int32_t{10}), unused, more);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(com::err::object_not_set, error.number());
  }
  // The same server process answers the next call.
  EXPECT_EQ(0, grid_->DrillUp(arg(rows_path({"HOUSE"})), arg(int32_t{10}), unused, more)->get_Count());
}

TEST_F(GridReads, RelatedTablesCountsAndTheSearch) {
  // Related tables come in one string, separated by commas; a table without any gives an empty
  // string.
  EXPECT_EQ("ROOM,DOOR", grid_->ReturnChildCDBs(arg(rows_path({"HOUSE"}))));
  EXPECT_EQ("", grid_->ReturnChildCDBs(arg(rows_path({"NUMBERS"}))));

  EXPECT_EQ(10, grid_->TableCount(arg(rows_path({"NUMBERS"}))));
  EXPECT_EQ(0, grid_->TableCount(arg(rows_path({"EMPTY"}))));
  // The tag and cross-reference tables count through their own families, as the rows read.
  const com::Ptr<qv::ICDBData> data = com::query<qv::ICDBData>(server_.object());
  for (const char *task : {"OBJECT", "XREF"}) {
    auto path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    path->put_Application(app());
    path->put_Task(task);
    path->put_Domain("SHARED");
    path->AddLevel(task);
    Variant none = Variant::missing(), ids = Variant::missing(), position = Variant::missing();
    bool restrict_fill = false, exclude = false;
    // Asks for far more rows than expected, so the upper bound of the result is the size of the
    // whole table and can be compared with TableCount.
    const Variant rows =
        data->ReturnRecordsAsArrays(path, arg(int32_t{100000}), none, position, ids, restrict_fill, exclude, none);
    const int32_t count = grid_->TableCount(path);
    // Without this check two empty answers would agree and the comparison below would prove
    // nothing.
    EXPECT_GT(count, 0) << task;
    EXPECT_EQ(rows.array().ubound(), count) << task;
  }

  EXPECT_EQ(ids("NUMBERS")[3], grid_->Find(arg(rows_path({"NUMBERS"})), "NAME", "N00004", ""));
  // N0000 is the beginning of many names but equal to none, so the search must compare whole
  // values.
  EXPECT_EQ("", grid_->Find(arg(rows_path({"NUMBERS"})), "NAME", "N0000", ""));
}

TEST_F(GridReads, TheServersOwnAnswers) {
  // No session is open yet: the tag write fails without a message of the library, and says so.
  std::string tag = "NEWTAG", no_attributes, message = "before";
  bool edit = false;
  EXPECT_FALSE(com::query<qv::ICDBData>(server_.object())->CreateTag(tag, no_attributes, edit, message));
  // Must follow the tag write above: reading with a path opens the session whose absence that
  // check needs. The session asked for next is the one opened here.
  com::Ptr<qv::IFields> fields = grid_->ReturnFields(arg(rows_path({"HOUSE"})));
  EXPECT_EQ("TAG", fields->get_Item(Variant("OWNER"))->get_TypeName());
  EXPECT_NE(0, grid_->get_GetSession());
  EXPECT_EQ(install(), grid_->get_Qorv());
  EXPECT_FALSE(grid_->get_EnableDebug());
  grid_->put_EnableDebug(true);
  EXPECT_TRUE(grid_->get_EnableDebug());
  EXPECT_TRUE(grid_->RegisterForEvents(arg(int32_t{1})));
}

// The tag queries work on the session that the last path opened.
class GridTags : public GridReads {
 protected:
  // Called for the session it opens; the count itself is not used.
  GridTags() { grid_->TableCount(arg(rows_path({"HOUSE"}))); }

  com::Ptr<qv::ICDBData> data_ = com::query<qv::ICDBData>(server_.object());
  com::Ptr<qv::ITagAttributes> attributes_ = com::create<qv::ITagAttributes>("QorvCDBObjects.cTagAttributes");
};

TEST_F(GridTags, AttributesOfAPresentAndAMissingTag) {
  std::string empty;
  EXPECT_FALSE(grid_->TagExists(empty));
  bool exists = false;
  // Setting the text fills the single properties, so the checks can read the name, type and
  // description one by one.
  attributes_->put_AttributeText(grid_->GetTagAttributes("FLOW", exists));
  EXPECT_TRUE(exists);
  EXPECT_EQ("FLOW", attributes_->get_TagName());
  EXPECT_EQ("ANALOG", attributes_->get_TypeName());
  EXPECT_EQ("Outlet flow", attributes_->get_Description());

  const std::string alone = grid_->GetTagAttributes("NOSUCH", exists);
  EXPECT_FALSE(exists);
  // FLOW's values would otherwise stay in the object and show up in its text. With the name alone
  // set, the text must equal what the server gives for a missing tag.
  attributes_->Clear();
  attributes_->put_TagName("NOSUCH");
  EXPECT_EQ(attributes_->get_AttributeText(), alone);
  std::string flow = "FLOW";
  EXPECT_EQ("FLOW", grid_->RetrieveTag(flow));
}

TEST_F(GridTags, CreateTagKeepsOrChangesATagAndOnlyAChangeIsAnnounced) {
  cdbserver::testing::HubSink sink;
  std::string name = "FLOW", message = "before";
  bool exists = false;
  attributes_->put_AttributeText(grid_->GetTagAttributes(name, exists));
  attributes_->put_Description("Changed flow");
  // The tag's present attributes with a new description. The same text goes into both calls below,
  // so the edit flag alone makes the difference.
  std::string wanted = attributes_->get_AttributeText();

  bool edit = false;
  // The tag is there and may not be edited: the call succeeds, clears the message and leaves the
  // old description.
  EXPECT_TRUE(data_->CreateTag(name, wanted, edit, message));
  EXPECT_EQ("", message);
  attributes_->put_AttributeText(grid_->GetTagAttributes(name, exists));
  EXPECT_EQ("Outlet flow", attributes_->get_Description());

  edit = true;
  EXPECT_TRUE(data_->CreateTag(name, wanted, edit, message));
  ASSERT_TRUE(sink.received(1));
  // Compares the whole log, so this also shows that the first call, which kept the tag, announced
  // nothing.
  EXPECT_EQ("6(2):" + app() + ",FLOW\n", sink.log());  // tag changed
  attributes_->put_AttributeText(grid_->GetTagAttributes(name, exists));
  EXPECT_EQ("Changed flow", attributes_->get_Description());

  std::string bad = "BAD TAG NAME!";
  attributes_->Clear();
  attributes_->put_TagName(bad);
  std::string text = attributes_->get_AttributeText();
  // A refused name makes the call return false with the library's return value in the message,
  // where other services raise an error. The count below shows that no event went out.
  EXPECT_FALSE(data_->CreateTag(bad, text, edit, message));
  EXPECT_NE(std::string::npos, message.find("||Return Value = ")) << message;
  EXPECT_EQ(1, sink.count());
}

TEST_F(GridTags, MatchingTagsThroughTheServer) {
  for (const char *name : {"MIXER1", "MIXER2", "MIXER3"}) {
    attributes_->Clear();
    attributes_->put_TagName(name);
    attributes_->put_Domain(name == std::string("MIXER2") ? "USER" : "SHARED");
    attributes_->put_TypeName("ANALOG");
    std::string tag = name, text = attributes_->get_AttributeText(), message;
    bool edit = false;
    // Stops the test here if a tag is missing, because the counts below depend on all three.
    ASSERT_TRUE(data_->CreateTag(tag, text, edit, message)) << message;
  }
  std::string application = app(), prefix = "MIX";
  // Two limits the answer to two of the three matching tags; -1 sets no limit.
  int32_t two = 2, all = -1;
  Variant any_domain = Variant::missing(), any_type = Variant::missing(), user("u");
  EXPECT_EQ(2, data_->ReturnMatchingTagsAsArray(application, prefix, any_domain, any_type, two).array().ubound(2));
  // A lower-case u is enough to select the USER domain, where MIXER2 is the one tag with this
  // prefix.
  const Variant users = data_->ReturnMatchingTagsAsArray(application, prefix, user, any_type, all);
  ASSERT_EQ(1, users.array().ubound(2));
  EXPECT_EQ("MIXER2", com::CStr(users.array().get({1, 1})));
}

}  // namespace
