// The tree's reading services as the configuration tree meets them in another process: row
// batches with their display texts and row keys, the table lists, full rows and the members that
// hand on to the grid's and the server's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/late_binding.h"
#include "interfaces/qorv_grid.h"
#include "interfaces/records.h"
#include "interfaces/qorv_tree.h"
#include "rows_application.h"
#include "table_filler.h"

namespace {

using cdbserver::testing::arg;
using com::Variant;
using Texts = std::vector<std::string>;

// What one ReturnRecords call answers.
struct TreeBatch {
  // Parallel lists: the same index in both belongs to the same row.
  Texts displays, keys;
  // A two-dimensional list that names() reads: part 1 holds the related tables' names, part 2
  // their captions.
  Variant children;
  bool more = false;
  std::string next;
};

class TreeReads : public cdbserver::testing::RowsApplication {
 protected:
  // The members below are initialized before this body runs, so tree_ already points at the live
  // server. The tests count on the 250 rows of NUMBERS that this size gives.
  TreeReads() : RowsApplication(250) { tree_->put_Qorv(install()); }

  // The arguments of one ReturnRecords call. Tests name just the members that differ from these
  // defaults, and designated initializers must keep the order of declaration.
  struct Call {
    std::string display = "1";
    std::string needed = {};
    std::string start = {};
    bool load_all = false;
    std::string delimiter = " ";
  };
  TreeBatch batch(com::Ptr<qv::IRecordPath> path, const Call &call) {
    TreeBatch found;
    // Marker values that show what the call wrote: more has to be cleared when nothing follows,
    // while next still reads "kept" if the call left it alone.
    found.next = "kept";
    found.more = true;
    // Copies, so that the call gets variables of its own while the caller's Call stays const.
    std::string delimiter = call.delimiter;
    bool load_all = call.load_all;
    const Variant rows = tree_->ReturnRecords(path, call.display, call.needed, found.children, found.more,
                                              found.next, call.start, delimiter, load_all);
    const com::Array &items = rows.array();
    // The first index picks the part (1 display text, 2 row key) and the second the row, counted
    // from 1. An empty batch still has both parts, and its upper bound below 1 skips the loop.
    EXPECT_EQ(2, items.ubound(1));
    for (int32_t i = 1; i <= items.ubound(2); ++i) {
      found.displays.push_back(com::CStr(items.get({1, i})));
      found.keys.push_back(com::CStr(items.get({2, i})));
    }
    return found;
  }
  // The identifiers of a one-level path's rows in order, as the grid reads them.
  Texts ids(const std::string &table) {
    Texts found;
    // With load_all the whole table comes in one call whatever batch size is set, so the list is
    // complete and its index n is row n + 1.
    for (const std::string &key : batch(rows_path({table}), {.load_all = true}).keys) found.push_back(row_of(key));
    return found;
  }
  // The row of a row key, as the record path reads the tree's record key.
  com::Ptr<qv::IRecordPath> record_key(const std::string &table, const std::string &key) {
    auto path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    // The key follows the table after an exclamation mark, as in ROWS/SHARED/NUMBERS!$ROW=1 below
    // the application.
    path->SetPathText(app() + "/ROWS/SHARED/" + table + "!" + key);
    return path;
  }
  std::string row_of(const std::string &key) {
    std::string row;
    record_key("T", key)->LevelRowID(1, "", row);
    return row;
  }
  // Whether the server's AC of that task has its tables open, seen through its control; the
  // tables are left as they were found.
  bool ac_tables_open(const std::string &task) {
    bool force = false;
    const int32_t ac = tree_->GetACPointer(Variant(task), Variant::missing(), force);
    Variant control = com::get(server_, "SessionHandle");
    // The probe tries to open the tables itself. Status 0 means they were closed and are now open
    // through the probe, so it closes them again; -10 is taken as already open, and then nothing
    // may be closed.
    const int32_t status = com::CLng(com::call(control, "AcOpenCdbs", ac, 1));
    if (status == 0) com::call(control, "AcCloseCdbs", ac);
    return status == -10;
  }
  // Collects one part of a table list across its entries: 1 the table names, 2 the captions, 3 the
  // select fields, each list in the same order.
  static Texts names(const Variant &list, int32_t part) {
    Texts found;
    const com::Array &items = list.array();
    for (int32_t k = 1; k <= items.ubound(2); ++k) found.push_back(com::CStr(items.get({part, k})));
    return found;
  }

  // Must stay declared before tree_, which is queried from this object during initialization.
  Variant server_ = com::CreateObject("QorvCDBServer.cQorv6");
  com::Ptr<qv::IQorvTree> tree_ = com::query<qv::IQorvTree>(server_.object());
};

TEST_F(TreeReads, TheBatchSizeIsAHundredUntilAPositiveSizeIsSet) {
  EXPECT_EQ(100, tree_->get_NumAddedRecords());
  // Zero and negative sizes are ignored without an error and leave the size as it was.
  tree_->put_NumAddedRecords(0);
  tree_->put_NumAddedRecords(-5);
  EXPECT_EQ(100, tree_->get_NumAddedRecords());
  tree_->put_NumAddedRecords(7);
  EXPECT_EQ(7, tree_->get_NumAddedRecords());
}

TEST_F(TreeReads, BatchesEndWhereTheTableEnds) {
  const Texts number_ids = ids("NUMBERS");
  ASSERT_EQ(250u, number_ids.size());
  // The USER domain has no PARENT rows, which gives an empty table that still has a related table.
  auto empty_parent = rows_path({"PARENT"});
  empty_parent->put_Domain("USER");
  struct Case {
    const char *label;
    com::Ptr<qv::IRecordPath> path;
    Call call;
    int32_t batch_size;
    size_t rows;
    std::string first, next;  // first: the NAME of the first row; next "kept" when untouched
    bool more;
  };
  // The start row itself is left out, while next names the first row not delivered. Starting from
  // number_ids[99], the 100th row, a batch of 100 brings N00101 to N00200, and next is
  // number_ids[200], the 201st. A table that ends exactly with the batch, 3 rows of 3, reports
  // nothing more.
  const std::vector<Case> cases = {
      {"empty table", empty_parent, {}, 100, 0, "", "kept", false},
      {"fewer rows than the batch", rows_path({"PLAIN"}), {}, 100, 3, "P1", "kept", false},
      {"exactly the batch", rows_path({"PLAIN"}), {}, 3, 3, "P1", "kept", false},
      {"250 rows", rows_path({"NUMBERS"}), {}, 100, 100, "N00001", number_ids[100], true},
      {"from row 100", rows_path({"NUMBERS"}), {.start = number_ids[99]}, 100, 100, "N00101",
       number_ids[200], true},
      {"from the last row", rows_path({"NUMBERS"}), {.start = number_ids[249]}, 100, 0, "", "kept",
       false},
      {"all at once", rows_path({"NUMBERS"}), {.load_all = true}, 100, 250, "N00001", "kept", false},
  };
  for (const Case &c : cases) {
    // Set for each case because the server keeps the size from one call to the next.
    tree_->put_NumAddedRecords(c.batch_size);
    const TreeBatch found = batch(c.path, c.call);
    EXPECT_EQ(c.rows, found.displays.size()) << c.label;
    EXPECT_EQ(c.first, found.displays.empty() ? std::string() : found.displays.front()) << c.label;
    EXPECT_EQ(c.more, found.more) << c.label;
    EXPECT_EQ(c.next, found.next) << c.label;
  }
  // The related tables are listed even when the batch has no rows.
  const TreeBatch parent = batch(empty_parent, {});
  EXPECT_EQ((Texts{"CHILD"}), names(parent.children, 1));
  EXPECT_EQ((Texts{"Children"}), names(parent.children, 2));
}

TEST_F(TreeReads, RowKeysCarryTheRowTheSequenceAndTheNeededFields) {
  // No row identifiers, no sequence field, nothing needed: the row number alone.
  EXPECT_EQ((Texts{"$ROW=1", "$ROW=2", "$ROW=3"}), batch(rows_path({"PLAIN"}), {}).keys);

  // Two display fields with a blank between them.
  EXPECT_EQ("N00001 note 1", batch(rows_path({"NUMBERS"}), {.display = "1,2"}).displays.front());

  // LOGDEF: the row's identifier, its sequence value, then the needed fields in their order.
  auto logdef = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  logdef->put_Application(app());
  logdef->put_Task("LOGGING");
  logdef->put_Domain("SHARED");
  logdef->AddLevel("LOGDEF");
  // The lower-case logfile checks that names are matched without regard to case; the key carries
  // it as LOGFILE.
  const TreeBatch logged = batch(logdef, {.needed = "logfile,TAGNAME"});
  ASSERT_FALSE(logged.keys.empty());
  auto grid = com::query<qv::IQorvGrid>(server_.object());
  // The grid reads the same first row, so the expected key is built from its values instead of
  // from fixed identifiers.
  const com::Ptr<qv::ITableData> data = grid->GetTableData(logdef, arg(int32_t{1}), arg(false), arg(false),
                                                           arg(std::string()), arg(Variant::missing()),
                                                           arg(Variant::missing()));
  ASSERT_EQ(1, data->get_Count());
  const com::Ptr<qv::IRecord> first = data->get_Item(Variant(1));
  auto value_of = [&](const std::string &name) {
    // The row identifier is a property of the record and not one of its fields.
    if (name == "ROWID") return first->get_RowID();
    return first->get_Fields()->get_Item(Variant(name))->get_Value();
  };
  EXPECT_EQ("$ROW=" + value_of("ROWID") + ",SEQUENCE#=" + value_of("SEQNUM") + ",LOGFILE=" + value_of("LOGFILE") +
                ",TAGNAME=" + value_of("TAGNAME"),
            logged.keys.front());
  // This table has braced identifiers, unlike the row numbers of PLAIN, and the record path must
  // separate one from the sequence and field values behind it.
  EXPECT_EQ('{', row_of(logged.keys.front()).front());
}

}  // namespace

namespace {

TEST_F(TreeReads, ANeededValueWithTheCharactersOfAPathComesBackWholeThroughTheRecordKey) {
  {
    // The inner block destroys the filler before the server reads the table.
    cdbserver::testing::TableFiller fill(install(), app(), "rows.ac");
    // The value holds the separators of keys and paths, and %41 as plain text: one
    // percent-decoding too many would turn it into A.
    fill.insert(fill.header("NUMBERS"), {{"NAME", "N99999"}, {"NOTE", "a,b=c/d!@%41"}});
  }
  const TreeBatch found = batch(rows_path({"NUMBERS"}), {.needed = "NOTE", .load_all = true});
  ASSERT_EQ("N99999", found.displays.back());
  Variant level(1), names, values, filter;
  std::string table;
  // Needed fields come back as names and values; the count of 1 below shows that the row
  // identifier is not among them.
  record_key("NUMBERS", found.keys.back())->Level(level, table, names, values, filter);
  EXPECT_EQ("NUMBERS", table);
  ASSERT_EQ(1, values.array().ubound());
  EXPECT_EQ("NOTE", com::CStr(names.array().get({1})));
  EXPECT_EQ("a,b=c/d!@%41", com::CStr(values.array().get({1})));
}

TEST_F(TreeReads, TableListsCarryTheFieldsTheirRelatedTablesSelectOnAndReturnTablesLeavesTheACOpen) {
  auto alarm = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  alarm->put_Application(app());
  alarm->put_Task("ALARM");
  alarm->put_Domain("SHARED");
  const Variant headers = tree_->ReturnTables(alarm);
  EXPECT_EQ(3, headers.array().ubound(1));
  EXPECT_EQ((Texts{"ALMGRP"}), names(headers, 1));
  EXPECT_EQ((Texts{"Alarm Groups"}), names(headers, 2));
  // The leading comma belongs to the list's format, and the text can be passed on unchanged as the
  // needed fields of a batch, as done below for PARENT.
  EXPECT_EQ((Texts{",GROUP"}), names(headers, 3));

  // With a table level in the path, the list changes from the header tables to the tables related
  // to ALMGRP.
  alarm->AddLevel("ALMGRP");
  const Variant related = tree_->ReturnTables(alarm);
  EXPECT_EQ((Texts{"ALMDEF"}), names(related, 1));
  EXPECT_TRUE(ac_tables_open("ALARM"));

  // The batches and the full rows close them again.
  batch(alarm, {});
  EXPECT_FALSE(ac_tables_open("ALARM"));
  // Opens the tables again, so that the next check shows that ReturnFullRecords is what closes
  // them.
  tree_->ReturnTables(alarm);
  int32_t number = 5;
  bool more = false, tags = false, restrict_fill = false;
  tree_->ReturnFullRecords(alarm, number, more, Variant::missing(), "", tags, restrict_fill);
  EXPECT_FALSE(ac_tables_open("ALARM"));

  // Row keys name the related tables' select fields that the list handed out.
  const Texts rows_tables = names(tree_->ReturnTables(rows_path({})), 1);
  const Texts rows_needed = names(tree_->ReturnTables(rows_path({})), 3);
  // If PARENT were absent this would equal the size of the list, and the assertion below stops the
  // test before the index is used.
  const size_t parent = std::find(rows_tables.begin(), rows_tables.end(), "PARENT") - rows_tables.begin();
  ASSERT_LT(parent, rows_needed.size());
  EXPECT_EQ(",GROUP", rows_needed[parent]);
  const TreeBatch parents = batch(rows_path({"PARENT"}), {.needed = rows_needed[parent]});
  EXPECT_EQ("G1", parents.displays.front());
  EXPECT_NE(std::string::npos, parents.keys.front().find(",GROUP=G1"));
}

TEST_F(TreeReads, FullRowsAreTheGridsWithAMissingInclusiveAsFalseAndABlankStartAsEmpty) {
  const Texts number_ids = ids("NUMBERS");
  auto grid = com::query<qv::IQorvGrid>(server_.object());
  struct Case {
    Variant inclusive;
    std::string start, grid_start;
    bool grid_inclusive;
  };
  // Each case pairs the tree's loosely typed arguments with the grid's plain ones. Three blanks
  // must act as an empty start, and a numeric 0 must act as False.
  const std::vector<Case> cases = {
      {Variant::missing(), "   ", "", false},
      {Variant(true), number_ids[4], number_ids[4], true},
      {Variant(0), number_ids[4], number_ids[4], false},
  };
  for (const Case &c : cases) {
    // Both calls change their counts and flags, so each gets its own pair, compared after the
    // rows.
    int32_t number = 3, grid_number = 3;
    bool more = false, grid_more = false, tags = false, restrict_fill = false;
    const Variant full = tree_->ReturnFullRecords(rows_path({"NUMBERS"}), number, more, c.inclusive, c.start, tags,
                                                  restrict_fill);
    std::string start = c.grid_start;
    bool inclusive = c.grid_inclusive;
    const Variant rows = grid->ReturnRecords(arg(rows_path({"NUMBERS"})), grid_number, grid_more, inclusive, start,
                                             tags, restrict_fill);
    // Fatal on a mismatch, because the loop reads both arrays up to the same bound.
    ASSERT_EQ(rows.array().ubound(2), full.array().ubound(2));
    for (int32_t r = 1; r <= rows.array().ubound(2); ++r) {
      EXPECT_EQ(com::CStr(rows.array().get({2, r})), com::CStr(full.array().get({2, r})));
    }
    EXPECT_EQ(grid_more, more);
    EXPECT_EQ(grid_number, number);
  }
}

TEST_F(TreeReads, ReturnMapFieldsAnswersNothingAndRaisesTheRecordPathsRefusal) {
  EXPECT_FALSE(tree_->ReturnMapFields(app(), "ALARM/SHARED/ALMGRP"));
  try {
    // The text after the exclamation mark has no equals sign, so it cannot be read as a key; the
    // error must reach the caller instead of a False answer.
    tree_->ReturnMapFields(app(), "ALARM/SHARED/ALMGRP!NOEQUALS");
    FAIL() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(5, error.number());
  }
}

TEST_F(TreeReads, TablesThatCannotBeOpenedAndRowsWithoutADisplayText) {
  // A table the AC lacks: no rows and no error.
  TreeBatch missing = batch(rows_path({"NOSUCH"}), {});
  EXPECT_TRUE(missing.keys.empty());
  EXPECT_FALSE(missing.more);

  // An unknown AC is the opening's error, with its source.
  auto unknown = rows_path({"NUMBERS"});
  unknown->put_Task("NOSUCHTASK");
  try {
    batch(unknown, {});
    FAIL() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(517, error.number());
    // Position 0 means the source begins with this text; the details that follow it are left open.
    EXPECT_EQ(0u, error.source().find("cqorv6:OpenAC")) << error.source();
  }

  // Nothing to display: error 5, and the AC's tables are closed after it.
  for (const char *display : {"", "0"}) {
    try {
      batch(rows_path({"NUMBERS"}), {.display = display});
      FAIL() << "no error for '" << display << "'";
    } catch (const com::Error &error) {
      // An empty display list raises 5, a field number of 0 raises 521. Comparing with a
      // std::string compares the characters, not the pointers.
      EXPECT_EQ(display == std::string() ? 5 : 521, error.number()) << display;
    }
    // The error must not leave the tables open, or the next pass would begin with them open.
    EXPECT_FALSE(ac_tables_open("ROWS"));
  }
}

}  // namespace
