// Row batches and positions as a client in another process reads them through the grid's data
// interface and its block interface: where a batch starts and ends, its three shapes, its
// optional outputs, and the positions of rows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "interfaces/block_write.h"
#include "interfaces/cdb_data.h"
#include "rows_application.h"
#include "table_filler.h"

namespace {

using cdbserver::testing::arg;
using com::Variant;
using Names = std::vector<std::string>;

// What a batch call passes; Missing for what it leaves out.
struct BatchCall {
  Variant row_id = Variant::missing();
  Variant position = Variant::missing();
  bool exclude_first = false;
  int32_t number = 100;
  bool first_position = false;
};

struct Batch {
  Variant rows, row_ids, first_position;
};

class Batches : public cdbserver::testing::RowsApplication {
 protected:
  explicit Batches(int32_t numbers = 20) : RowsApplication(numbers) { data_->put_Qorv(install()); }

  enum class Shape { arrays, columns, one_dimensional };
  Batch as_arrays(com::Ptr<qv::IRecordPath> path, BatchCall call) { return read(path, call, Shape::arrays); }
  Batch as_columns(com::Ptr<qv::IRecordPath> path, BatchCall call) { return read(path, call, Shape::columns); }
  // The grid's pages: each row the texts of its fields from element 1.
  Batch as_1d(com::Ptr<qv::IRecordPath> path, BatchCall call) { return read(path, call, Shape::one_dimensional); }

  // Element p of each row of a batch of ReturnRecordsAs1DArrays.
  static Names elements(const Batch &batch, int32_t p = 1) {
    Names found;
    const com::Array &rows = batch.rows.array();
    for (int32_t k = 1; k <= rows.ubound(); ++k) found.push_back(com::CStr(rows.get({k}).array().get({p})));
    return found;
  }
  // The values of field in the rows of a batch of ReturnRecordsAsArrays.
  static Names values(const Batch &batch, const std::string &field = "NAME") {
    Names found;
    const com::Array &rows = batch.rows.array();
    for (int32_t k = 1; k <= rows.ubound(); ++k) {
      const Variant held = rows.get({k});
      const com::Array &row = held.array();
      for (int32_t j = 1; j <= row.ubound(2); ++j) {
        if (com::CStr(row.get({1, j})) == field) found.push_back(com::CStr(row.get({2, j})));
      }
    }
    return found;
  }
  static Names texts(const Variant &list) {
    Names found;
    const com::Array &items = list.array();
    EXPECT_TRUE(items.get({0}).is_empty());
    for (int32_t k = 1; k <= items.ubound(); ++k) found.push_back(com::CStr(items.get({k})));
    return found;
  }
  // The identifiers of NUMBERS' rows in order, from element 1.
  Names number_ids() {
    Batch all = as_arrays(rows_path({"NUMBERS"}), {});
    return texts(all.row_ids);
  }
  // The identifier of the row of NUMBERS at position.
  std::string number_id(int32_t position) {
    Batch one = as_arrays(rows_path({"NUMBERS"}), {.position = Variant(position), .number = 1});
    EXPECT_EQ(Names{number_name(position)}, values(one));
    return texts(one.row_ids).at(0);
  }

  Variant server_ = com::CreateObject("QorvCDBServer.cQorv6");
  com::Ptr<qv::ICDBData> data_ = com::query<qv::ICDBData>(server_.object());
  com::Ptr<qv::ICdbBlockWrite> blocks_ = com::query<qv::ICdbBlockWrite>(server_.object());

 private:
  Batch read(com::Ptr<qv::IRecordPath> path, const BatchCall &call, Shape shape) {
    Batch batch;
    batch.first_position = call.first_position ? Variant() : Variant::missing();
    Variant row_id = call.row_id, position = call.position;
    int32_t number = call.number;
    bool restrict_back_fill = false, exclude_first = call.exclude_first;
    switch (shape) {
      case Shape::arrays:
        batch.rows = data_->ReturnRecordsAsArrays(path, number, row_id, position, batch.row_ids, restrict_back_fill,
                                                  exclude_first, batch.first_position);
        break;
      case Shape::columns:
        batch.rows = data_->ReturnRecordsArray(path, number, row_id, position, batch.row_ids, restrict_back_fill,
                                               exclude_first, batch.first_position);
        break;
      case Shape::one_dimensional:
        batch.rows = blocks_->ReturnRecordsAs1DArrays(path, number, row_id, position, batch.row_ids,
                                                      restrict_back_fill, exclude_first, batch.first_position);
        break;
    }
    return batch;
  }
};

TEST_F(Batches, EveryShapeStartsAndEndsWhereItsArgumentsSay) {
  const Names ids = number_ids();
  ASSERT_EQ(20u, ids.size());
  struct Case {
    const char *label;
    BatchCall call;
    Names expected;
  };
  const std::vector<Case> cases = {
      {"from the first row", {.number = 5}, numbers(1, 5)},
      {"position 1", {.position = Variant(1), .number = 3}, numbers(1, 3)},
      {"position 2", {.position = Variant(2), .number = 3}, numbers(2, 4)},
      {"position 5", {.position = Variant(5), .number = 3}, numbers(5, 7)},
      {"the row identifier wins over the position", {.row_id = Variant(ids[9]), .position = Variant(2), .number = 3},
       numbers(10, 12)},
      {"after the starting row", {.position = Variant(3), .exclude_first = true, .number = 3}, numbers(4, 6)},
      {"after the last row", {.row_id = Variant(ids[19]), .exclude_first = true}, {}},
      {"no rows asked for", {.row_id = Variant(ids[6]), .number = 0}, numbers(7, 7)},
      {"fewer than none asked for", {.row_id = Variant(ids[6]), .number = -5}, numbers(7, 7)},
      {"one row asked for", {.row_id = Variant(ids[6]), .number = 1}, numbers(7, 7)},
      {"a batch that meets the end", {.row_id = Variant(ids[17]), .number = 5}, numbers(18, 20)},
      {"an unknown row", {.row_id = Variant("{00000000-0000-0000-0000-000000000000}")}, {}},
      {"an unknown row after it", {.row_id = Variant("{00000000-0000-0000-0000-000000000000}"), .exclude_first = true},
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    const Batch arrays = as_arrays(rows_path({"NUMBERS"}), c.call);
    EXPECT_EQ(c.expected, values(arrays));
    const Names row_ids = texts(arrays.row_ids);
    EXPECT_EQ(c.expected.size(), row_ids.size());
    // The same rows in columns: NAME is the first value of a row.
    const Batch columns = as_columns(rows_path({"NUMBERS"}), c.call);
    const com::Array &table = columns.rows.array();
    Names names;
    for (int32_t k = 1; k <= table.ubound(2); ++k) names.push_back(com::CStr(table.get({1, k})));
    EXPECT_EQ(c.expected, names);
    EXPECT_EQ(row_ids, texts(columns.row_ids));
    // The grid's pages: one array of texts per row.
    const Batch pages = as_1d(rows_path({"NUMBERS"}), c.call);
    EXPECT_EQ(c.expected, elements(pages));
    EXPECT_EQ(row_ids, texts(pages.row_ids));
  }
}

TEST_F(Batches, TheFirstPositionIsThatOfTheBatchsFirstRowAndLeavesTheBatchAsItIs) {
  const Names ids = number_ids();
  Batch first = as_arrays(rows_path({"NUMBERS"}), {.number = 3, .first_position = true});
  EXPECT_EQ(1, com::CLng(first.first_position));
  EXPECT_EQ(numbers(1, 3), values(first));

  const BatchCall from_ten = {.row_id = Variant(ids[9]), .exclude_first = true, .number = 4};
  Batch with = as_arrays(rows_path({"NUMBERS"}), {.row_id = from_ten.row_id, .exclude_first = true, .number = 4,
                                                  .first_position = true});
  Batch without = as_arrays(rows_path({"NUMBERS"}), from_ten);
  EXPECT_EQ(11, com::CLng(with.first_position));
  EXPECT_EQ(numbers(11, 14), values(with));
  EXPECT_EQ(values(without), values(with));
  EXPECT_EQ(texts(without.row_ids), texts(with.row_ids));
  EXPECT_TRUE(without.first_position.is_missing());
  Batch page = as_1d(rows_path({"NUMBERS"}), {.row_id = from_ten.row_id, .exclude_first = true, .number = 4,
                                              .first_position = true});
  EXPECT_EQ(11, com::CLng(page.first_position));
  EXPECT_EQ(numbers(11, 14), elements(page));

  // The row identifiers are not asked for: none come back.
  Variant no_ids = Variant::missing(), row_id = Variant::missing(), position = Variant::missing();
  Variant no_position = Variant::missing();
  int32_t number = 2;
  bool restrict_back_fill = false, exclude_first = false;
  Variant rows = data_->ReturnRecordsAsArrays(arg(rows_path({"NUMBERS"})), number, row_id, position, no_ids,
                                              restrict_back_fill, exclude_first, no_position);
  EXPECT_EQ(2, rows.array().ubound());
  EXPECT_TRUE(no_ids.is_missing());
}

TEST_F(Batches, AnEmptyTableGivesTheEmptyBatchInEitherShape) {
  const int32_t fields = data_->ReturnFields(arg(rows_path({"EMPTY"})))->get_Count();
  Batch arrays = as_arrays(rows_path({"EMPTY"}), {});
  EXPECT_EQ(0, arrays.rows.array().ubound());
  EXPECT_TRUE(arrays.rows.array().get({0}).is_empty());
  EXPECT_EQ(0, arrays.row_ids.array().ubound());

  Batch columns = as_columns(rows_path({"EMPTY"}), {});
  const com::Array &table = columns.rows.array();
  ASSERT_EQ(2, table.dimensions());
  EXPECT_EQ(fields, table.ubound(1));
  EXPECT_EQ(0, table.ubound(2));
  for (int32_t j = 0; j <= fields; ++j) EXPECT_TRUE(table.get({j, 0}).is_empty());
  EXPECT_EQ(0, columns.row_ids.array().ubound());
}

// The server keeps a path's tables open after a call; the next call reads what another process
// changed in them meanwhile: a row added, then the table's files deleted and made again.
TEST_F(Batches, TheNextBatchReadsWhatAnotherProcessChangedMeanwhile) {
  EXPECT_EQ(numbers(1, 20), values(as_arrays(rows_path({"NUMBERS"}), {})));
  {
    cdbserver::testing::TableFiller fill(install(), app(), "rows.ac");
    fill.insert(fill.header("NUMBERS"), {{"NAME", number_name(21)}});
  }
  EXPECT_EQ(numbers(1, 21), values(as_arrays(rows_path({"NUMBERS"}), {})));

  namespace fs = std::filesystem;
  int removed = 0;
  for (const auto &entry : fs::directory_iterator(app())) {
    if (entry.path().stem() == "numbers") removed += fs::remove(entry.path()) ? 1 : 0;
  }
  ASSERT_GT(removed, 0);
  {
    cdbserver::testing::TableFiller fill(install(), app(), "rows.ac");
    fill.insert(fill.header("NUMBERS"), {{"NAME", "NEW"}});
  }
  EXPECT_EQ(Names{"NEW"}, values(as_arrays(rows_path({"NUMBERS"}), {})));
  EXPECT_EQ(Names{"NEW"}, elements(as_1d(rows_path({"NUMBERS"}), {.position = Variant(1)})));
}

// The files of NUMBERS, removed so that the next opening of the table makes them again.
void RemoveNumbersFiles(const std::string &app) {
  int removed = 0;
  for (const auto &entry : std::filesystem::directory_iterator(app)) {
    if (entry.path().stem() == "numbers") removed += std::filesystem::remove(entry.path()) ? 1 : 0;
  }
  ASSERT_GT(removed, 0);
}

// A member that closes the session between two batches: the next batch opens the session and
// the table again, and reads what another process wrote meanwhile.
TEST_F(Batches, TheNextBatchAfterTheSessionClosedReadsTheTableAsItIsNow) {
  EXPECT_EQ(numbers(1, 20), values(as_arrays(rows_path({"NUMBERS"}), {})));
  data_->ReturnTasks(arg(rows_path({})));  // the task listing closes the session
  {
    cdbserver::testing::TableFiller fill(install(), app(), "rows.ac");
    fill.insert(fill.header("NUMBERS"), {{"NAME", number_name(21)}});
  }
  EXPECT_EQ(numbers(1, 21), values(as_arrays(rows_path({"NUMBERS"}), {})));

  data_->ReturnTasks(arg(rows_path({})));
  RemoveNumbersFiles(app());
  {
    cdbserver::testing::TableFiller fill(install(), app(), "rows.ac");
    fill.insert(fill.header("NUMBERS"), {{"NAME", "NEW"}});
  }
  EXPECT_EQ(Names{"NEW"}, values(as_arrays(rows_path({"NUMBERS"}), {})));
}

// Another process changes the AC's file and writes the table's files anew in place, in a layout
// with a column before NAME: the server's open files are still the files at the paths, and the
// next batch reads the table as an opening afresh reads it.
TEST_F(Batches, TheNextBatchAfterTheDefinitionFileChangedReadsTheTableAfresh) {
  EXPECT_EQ(numbers(1, 20), values(as_arrays(rows_path({"NUMBERS"}), {})));
  namespace fs = std::filesystem;
  const std::string ac_file = install() + "/ac/rows.ac";
  std::string definition;
  {
    std::ifstream in(ac_file);
    definition.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string name_line = "\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"u\" heading \"Name\", 8\n";
  const size_t at = definition.find(name_line);
  ASSERT_NE(std::string::npos, at);
  definition.insert(at, "\tfield \"LEAD\", \"CHARACTER\", 30, , , , , , \"b\" heading \"Lead\", 30\n");
  std::ofstream(ac_file) << definition;

  std::vector<fs::path> held;
  for (const auto &entry : fs::directory_iterator(app())) {
    if (entry.path().stem() == "numbers") held.push_back(entry.path());
  }
  ASSERT_FALSE(held.empty());
  std::vector<ino_t> inodes;
  for (const fs::path &file : held) {
    struct stat info {};
    ASSERT_EQ(0, ::stat(file.c_str(), &info));
    inodes.push_back(info.st_ino);
    fs::rename(file, file.string() + ".held");
  }
  {
    cdbserver::testing::TableFiller fill(install(), app(), "rows.ac");
    fill.insert(fill.header("NUMBERS"), {{"LEAD", "leading text"}, {"NAME", "NEW"}});
  }
  // The new bytes go into the files the server holds, which take their names back.
  for (size_t i = 0; i < held.size(); ++i) {
    const std::string kept = held[i].string() + ".held";
    {
      std::ifstream made(held[i], std::ios::binary);
      std::ofstream(kept, std::ios::binary | std::ios::trunc) << made.rdbuf();
    }
    fs::rename(kept, held[i]);
    struct stat info {};
    ASSERT_EQ(0, ::stat(held[i].c_str(), &info));
    ASSERT_EQ(inodes[i], info.st_ino);
  }
  EXPECT_EQ(Names{"NEW"}, values(as_arrays(rows_path({"NUMBERS"}), {})));
}

TEST_F(Batches, TagInformationFieldsAreDescribedButCarryNoValueSoLaterValuesMoveUp) {
  auto alarms = [&] {
    auto path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    path->put_Application(app());
    path->put_Task("ALARM");
    path->put_Domain("SHARED");
    path->AddLevel("ALMGRP");
    path->AddLevel("ALMDEF");
    return path;
  };
  com::Ptr<qv::IFields> fields = data_->ReturnFields(arg(alarms()));
  const int32_t described = fields->get_Count();
  int32_t tag_names = 0;  // the tag column and its tag-information columns
  for (int32_t i = 1; i <= described; ++i) tag_names += fields->get_Item(Variant(i))->get_Name() == "TAGNAME";
  ASSERT_EQ(3, tag_names);

  Batch arrays = as_arrays(alarms(), {});
  Batch columns = as_columns(alarms(), {});
  const com::Array &rows = arrays.rows.array(), &table = columns.rows.array();
  ASSERT_GT(rows.ubound(), 0);
  EXPECT_EQ(described, table.ubound(1));
  EXPECT_EQ(rows.ubound(), table.ubound(2));
  for (int32_t k = 1; k <= rows.ubound(); ++k) {
    const Variant held = rows.get({k});
    const com::Array &row = held.array();
    ASSERT_EQ(described - 2, row.ubound(2));
    for (int32_t j = 1; j <= row.ubound(2); ++j) EXPECT_EQ(com::CStr(row.get({2, j})), com::CStr(table.get({j, k})));
    EXPECT_TRUE(table.get({described - 1, k}).is_empty());
    EXPECT_TRUE(table.get({described, k}).is_empty());
  }
  // The value of ALMTYPE, described after the two tag-information columns, sits two places up.
  int32_t almtype = 0;
  for (int32_t i = 1; i <= described; ++i) {
    if (fields->get_Item(Variant(i))->get_Name() == "ALMTYPE") almtype = i;
  }
  const Variant first = rows.get({1});
  const com::Array &row = first.array();
  EXPECT_EQ("ALMTYPE", com::CStr(row.get({1, almtype - 2})));

  // A page row holds a value of each field but one for a field that bears the name of the field
  // before it: the tag column's two columns of tag information give no element.
  Batch pages = as_1d(alarms(), {});
  ASSERT_EQ(rows.ubound(), pages.rows.array().ubound());
  for (int32_t k = 1; k <= rows.ubound(); ++k) {
    const Variant page_row = pages.rows.array().get({k});
    ASSERT_EQ(described - 2, page_row.array().ubound());
    const Variant held = rows.get({k});
    for (int32_t j = 1; j <= page_row.array().ubound(); ++j) {
      EXPECT_EQ(com::CStr(held.array().get({2, j})), com::CStr(page_row.array().get({j})));
    }
  }
}

TEST_F(Batches, APathReadsOnlyItsParentsRowsOrItsFiltersAndRowNumbersStandForMissingIdentifiers) {
  Batch groups = as_arrays(rows_path({"PARENT"}), {});
  ASSERT_EQ((Names{"G1", "G2"}), values(groups, "GROUP"));
  const Names group_ids = texts(groups.row_ids);
  EXPECT_EQ((Names{"C1", "C2", "C3"}), values(as_arrays(rows_path({"PARENT:" + group_ids[0], "CHILD"}), {})));
  EXPECT_EQ((Names{"C4", "C5"}), values(as_arrays(rows_path({"PARENT:" + group_ids[1], "CHILD"}), {})));

  EXPECT_EQ((Names{number_name(3), number_name(17)}),
            values(as_arrays(rows_path({R"(NUMBERS?NAME="N00003" .OR. NAME="N00017")"}), {})));

  Batch plain = as_arrays(rows_path({"PLAIN"}), {});
  EXPECT_EQ((Names{"P1", "P2", "P3"}), values(plain));
  const Names plain_ids = texts(plain.row_ids);
  ASSERT_EQ(3u, plain_ids.size());
  for (const std::string &id : plain_ids) EXPECT_TRUE(com::IsNumeric(Variant(id))) << id;
  EXPECT_EQ(plain_ids, texts(as_1d(rows_path({"PLAIN"}), {}).row_ids));
  // A row number starts a batch as a row identifier does.
  EXPECT_EQ((Names{"P2", "P3"}), values(as_arrays(rows_path({"PLAIN"}), {.row_id = Variant(plain_ids[1])})));
}

class Positions : public Batches {
 protected:
  Positions() : Batches(20000) {}
};

TEST_F(Positions, ARowsPositionIsCountedInItsSelectionAndAnUnknownRowIs536) {
  for (int32_t position : {1, 10000, 19999}) {
    com::Ptr<qv::IRecordPath> path = rows_path({"NUMBERS"});
    const std::string id = number_id(position);
    Variant row_id(id);
    EXPECT_EQ(position, data_->ReturnRowPosition(path, row_id));
    std::string kept;
    path->LevelRowID(1, "", kept);
    EXPECT_EQ(id, kept);
  }
  // Without RowID: the path's own row, or 1 when it names none.
  Variant missing = Variant::missing();
  EXPECT_EQ(1, data_->ReturnRowPosition(arg(rows_path({"NUMBERS"})), missing));
  EXPECT_EQ(42, data_->ReturnRowPosition(arg(rows_path({"NUMBERS:" + number_id(42)})), missing));

  const std::string unknown = "{00000000-0000-0000-0000-000000000000}";
  for (bool on_path : {false, true}) {
    Variant row_id = on_path ? Variant::missing() : Variant(unknown);
    try {
      data_->ReturnRowPosition(arg(rows_path({on_path ? "NUMBERS:" + unknown : "NUMBERS"})), row_id);
      ADD_FAILURE() << "no error";
    } catch (const com::Error &error) {
      EXPECT_EQ(536, error.number());
      const std::string head = "ICDBData:ReturnRowPosition||Return Value = ";
      EXPECT_EQ(head, error.source().substr(0, head.size()));
      const std::string tail = ",Row Number=" + unknown;
      EXPECT_EQ(tail, error.source().substr(error.source().size() - tail.size())) << error.source();
      EXPECT_FALSE(error.description().empty());
    }
  }
}

}  // namespace
