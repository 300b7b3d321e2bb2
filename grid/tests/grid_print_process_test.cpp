// Printing and the record matrix against the real server in processes of their own, on a copy
// of the sample: a logging table of 200 rows in a PDF, a filtered print, a read-only grid whose
// count missed another grid's additions, and the matrix's own server process.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "Grid.h"
#include "com/apartment.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "fake_site.h"
#include "forms/application.h"
#include "forms/testing/pdf_reading.h"
#include "grid_probe.h"
#include "interfaces/fields.h"
#include "matrix/RecordMatrix.h"
#include "server_fixture.h"
#include "test_processes.h"
#include "typing.h"

namespace qorvgrid {
namespace {

namespace fs = std::filesystem;
using forms::testing::in_order;
using com::Variant;


// A separate client, writer_, prepares and reads back the tables while grids on the same files
// print them into a PDF. Each grid and the client have server processes of their own, so changes
// made by one reach another only through the files or as events, which the tests let in by
// dispatching.
class PrintProcess : public cdbserver::testing::SampleCopy {
 protected:
  // The last argument overrides a display already set in the environment. It has to happen before
  // SetUp creates the application.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }
  void SetUp() override {
    ASSERT_TRUE(forms::ensure_application());
    // The PDF goes into this test's own runtime directory, so tests do not read each other's
    // output.
    pdf_ = (fs::path(environment_.runtime_dir()) / "print.pdf").string();
    forms::testing::print_to_pdf(pdf_);
    writer_ = com::CreateObject("QorvCDBServer.cQorv6");
    // Both interfaces belong to the one object, so reads and block writes go through the same
    // client.
    data_ = com::query<qv::ICDBData>(writer_.object());
    blocks_ = com::query<qv::ICdbBlockWrite>(writer_.object());
    data_->put_Qorv(install());
  }
  std::string logdef() const { return app() + "/LOGGING/SHARED/LOGDEF"; }
  com::Ptr<qv::IRecordPath> path_of(const std::string &text) {
    com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    path->SetPathText(text);
    return path;
  }
  // The caller must detach the site with SetSite(nullptr) before the test ends; TearDown does not
  // do it here. The site has to live until then.
  com::Ptr<Grid> grid_on(testing::FakeSite &site, const std::string &path) {
    com::Ptr<Grid> grid = com::make<Grid>();
    grid->SetSite(&site);
    grid->InitProperties();
    grid->ConnectServer();
    std::string qorv = install();
    grid->put_Qorv(qorv);
    grid->SetGrid(Variant(path), Variant::missing(), Variant::missing(), Variant::missing());
    return grid;
  }
  static void print(Grid &grid) {
    forms::Toolbar &toolbar = grid.grid_surface()->tbrCommands;
    // Raises the toolbar's click event for the button, so printing takes the path it takes for a
    // user.
    toolbar.ButtonClick(toolbar.Buttons(Variant("print")));
  }
  // The rows of a table as the writer reads them: their identifiers and TAGNAME values.
  struct Rows {
    std::vector<std::string> ids, tags;
  };
  Rows rows_of(const std::string &text) {
    com::Ptr<qv::IRecordPath> path = path_of(text);
    // A limit far above the 200 rows of the largest table here, so one call returns them all.
    int32_t all = 100000;
    bool restrict_back_fill = true, exclude_first = false;
    Variant none = Variant::missing(), ids, first;
    Variant records =
        data_->ReturnRecordsAsArrays(path, all, none, none, ids, restrict_back_fill, exclude_first, first);
    Rows rows;
    for (int32_t k = 1; k <= records.array().ubound(); ++k) {
      // Identifiers are collected for every record, tags only where a TAGNAME field exists. A
      // table without that field, such as ALMGRP, therefore still yields usable ids.
      rows.ids.push_back(com::CStr(ids.array().get({k})));
      // The record stays in a variable of its own because the reference below points into it.
      const Variant row = records.array().get({k});
      const com::Array &record = row.array();
      for (int32_t f = 1; f <= record.ubound(2); ++f) {
        // A record has two dimensions: index 1 holds the field's name and index 2 its value.
        if (com::CStr(record.get({1, f})) == "TAGNAME") rows.tags.push_back(com::CStr(record.get({2, f})));
      }
    }
    return rows;
  }
  // Makes analog tags LOGnnnn from first on and appends LOGDEF rows naming them.
  void add_logged_tags(int32_t first, int32_t count) {
    // One attributes object serves all tags, so it is cleared before each.
    com::Ptr<qv::ITagAttributes> attributes = com::create<qv::ITagAttributes>("QorvCDBObjects.cTagAttributes");
    std::vector<std::string> names;
    for (int32_t i = first; i < first + count; ++i) {
      char name[16];
      // Four digits keep the names equally long: 1 becomes LOG0001. Even the longest int32_t text
      // fits, with 3 + 11 characters and the ending zero making 15 of 16 bytes.
      std::snprintf(name, sizeof name, "LOG%04d", i);
      names.push_back(name);
      attributes->Clear();
      attributes->put_TagName(name);
      attributes->put_Domain("SHARED");
      attributes->put_TypeName("ANALOG");
      std::string tag = name, text = attributes->get_AttributeText(), message;
      bool edit = false;
      ASSERT_TRUE(data_->CreateTag(tag, text, edit, message)) << message;
    }
    // The rows' values are those of the table's first row with the tag changed.
    com::Ptr<qv::IRecordPath> path = path_of(logdef());
    // One record from position 1 is enough, as it only serves as the pattern for the new rows.
    int32_t one = 1;
    bool restrict_back_fill = false, exclude_first = false;
    Variant start(int32_t{1}), ids, at;
    Variant model = blocks_->ReturnRecordsAs1DArrays(path, one, Variant::missing(), start, ids, restrict_back_fill,
                                                     exclude_first, at);
    const com::Array template_row = model.array().get({1}).array();
    com::Ptr<qv::IFields> fields = data_->ReturnFields(path);
    // The field list can name a field several times in a row, while the row's values hold one
    // entry per name. Repeats are skipped so that the count follows the values: for the names A,
    // A, TAGNAME the index is 2, not 3.
    int32_t tag_index = 0, value = 0;
    std::string previous;
    for (int32_t f = 1; f <= fields->get_Count(); ++f) {
      const std::string name = fields->get_Item(Variant(f))->get_Name();
      if (name == previous) continue;
      previous = name;
      ++value;
      if (name == "TAGNAME") tag_index = value;
    }
    // Values count from 1, so zero means the table has no TAGNAME field.
    ASSERT_GT(tag_index, 0);
    // The arrays run from 0 to count, and the rows use 1 to count; slot 0 stays empty.
    com::Array values(com::VarType::Variant, {{0, count}}), row_ids(com::VarType::Variant, {{0, count}}),
        statuses(com::VarType::Variant, {{0, count}}), changed(com::VarType::Variant, {{0, count}});
    for (int32_t i = 1; i <= count; ++i) {
      // Each new row starts as a full copy of the pattern, so changing its tag does not touch the
      // other rows.
      com::Array row = template_row;
      // The names are in a zero-based vector and the rows count from 1, hence the minus one.
      row.set({tag_index}, Variant(names[static_cast<size_t>(i - 1)]));
      values.set({i}, Variant(std::move(row)));
    }
    Variant value_list(std::move(values)), id_list(std::move(row_ids)), status_list(std::move(statuses));
    int32_t last = 0;
    std::string field, text, message;
    com::Ptr<qv::IBlockStatus> none;
    ASSERT_EQ(0, blocks_->AddBlock(Variant("printtest,1"), path, status_list, id_list, value_list,
                                   Variant(std::move(changed)), Variant::missing(), Variant::missing(), last, field,
                                   text, message, none))
        << message;
  }
  // Counts the client's server too, not only those of the grids.
  std::vector<pid_t> servers() const {
    return cdbserver::testing::processes_of("QorvCDBServer", environment_.runtime_dir());
  }
  // Serves the calls that come in meanwhile (the hub's events among them).
  static void serve_for(std::chrono::milliseconds time) {
    // Always runs for the full time, which suits a check that something has not changed: events
    // get their chance to arrive before the test looks.
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      com::dispatch_ready();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // Stops as soon as the condition holds and gives up after ten seconds. Dispatching inside the
  // loop lets the calls arrive that may be needed to fulfil it.
  static bool served_until(const std::function<bool()> &done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      com::dispatch_ready();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Asked once more after the loop, so a condition met at the very end still counts.
    return done();
  }

  std::string pdf_;
  Variant writer_;
  com::Ptr<qv::ICDBData> data_;
  com::Ptr<qv::ICdbBlockWrite> blocks_;
  // Two sites, because one test has two grids alive at the same time.
  testing::FakeSite site_, other_site_;
};

TEST_F(PrintProcess, TwoHundredLoggedTagsPrintInOrderUnderTheirHeadingsOnEveryPage) {
  // The sample's own rows are counted first so that the total comes to 200: with 2 rows there, 198
  // are added, LOG0001 to LOG0198.
  const int32_t sample_rows = static_cast<int32_t>(rows_of(logdef()).tags.size());
  add_logged_tags(1, 200 - sample_rows);
  const Rows stored = rows_of(logdef());
  ASSERT_EQ(200u, stored.tags.size());
  com::Ptr<Grid> grid = grid_on(site_, logdef());
  print(*grid);
  EXPECT_EQ("", environment_.log());

  const int pages = forms::testing::pdf_page_count(pdf_);
  // The loops below would prove little about repeated headings if everything fitted on one page.
  EXPECT_GE(pages, 2);
  const std::vector<std::string> texts = forms::testing::pdf_pages(pdf_);
  ASSERT_EQ(pages, static_cast<int>(texts.size()));
  // The columns that do not fit the page's width follow on pages of their own.
  for (const std::string &page : texts) {
    EXPECT_TRUE(in_order(page, {"Haldrex", "Logging Definitions"})) << page;
    // A page shows either the first columns, with at least one LOG tag under the headings, or the
    // columns that did not fit, known by the heading Trigger.
    EXPECT_TRUE(in_order(page, {"Tag Name", "Mode", "File", "LOG"}) || in_order(page, {"Trigger"})) << page;
  }
  // Each tag under its own title, in table order.
  EXPECT_TRUE(in_order(forms::testing::pdf_text(pdf_), stored.tags));

  // A filter prints only the rows it passes.
  grid->SetGrid(Variant(logdef() + "@TAGNAME = \"LOG0100\""), Variant::missing(), Variant::missing(),
                Variant::missing());
  // Prints to the same file again. The new PDF has to replace the first one, or LOG0099 would
  // still be found in it.
  print(*grid);
  const std::string filtered = forms::testing::pdf_text(pdf_);
  EXPECT_NE(std::string::npos, filtered.find("LOG0100"));
  EXPECT_EQ(std::string::npos, filtered.find("LOG0099"));
  grid->SetSite(nullptr);
}

TEST_F(PrintProcess, AReadOnlyGridPrintsTheRowsAnotherGridAddedSinceItsCount) {
  // Fills the table up to exactly 20 rows, the number the reader is going to remember.
  add_logged_tags(1, 20 - static_cast<int32_t>(rows_of(logdef()).tags.size()));
  com::Ptr<Grid> reader = grid_on(site_, logdef());
  bool read_only = true;
  reader->put_ReadOnly(read_only);
  ASSERT_EQ(20, GridProbe(*reader).row_count());

  // Another grid, with its server process, appends five rows and saves them.
  com::Ptr<qv::ITagAttributes> attributes = com::create<qv::ITagAttributes>("QorvCDBObjects.cTagAttributes");
  com::Ptr<Grid> writer = grid_on(other_site_, logdef());
  // One process each for the test's client, the reading grid and the writing grid.
  EXPECT_EQ(3u, servers().size());
  forms::CellGrid &cells = writer->grid_surface()->grdCells;
  for (int32_t i = 0; i < 5; ++i) {
    std::string name = "NEW" + std::to_string(i + 1);
    attributes->Clear();
    attributes->put_TagName(name);
    attributes->put_Domain("SHARED");
    attributes->put_TypeName("ANALOG");
    std::string text = attributes->get_AttributeText(), message;
    bool edit = false;
    // The tag is created through the test's client before a row naming it is typed.
    ASSERT_TRUE(data_->CreateTag(name, text, edit, message)) << message;
    testing::type_into(cells, 20 + i, 2, name);
  }
  // Moving away takes the last typed text out of its cell, so Save includes the fifth row.
  cells.put_CurrentLine(0);
  EXPECT_EQ(0, writer->Save());
  serve_for(std::chrono::milliseconds(500));
  // The table now has 25 rows, but the reader still counts 20 even after events had half a second
  // to come in. The print below has to cope with that old count.
  EXPECT_EQ(20, GridProbe(*reader).row_count());

  // One row goes through the other client.
  const Rows before = rows_of(logdef());
  ASSERT_EQ(25u, before.ids.size());
  com::Array delete_ids(com::VarType::Variant, {{0, 1}});
  // The block's rows count from 1, while ids is a zero-based vector, so this deletes the table's
  // fourth row.
  delete_ids.set({1}, Variant(before.ids[3]));
  Variant deleted, id_list(std::move(delete_ids));
  int32_t last = 0;
  std::string message;
  com::Ptr<qv::IBlockStatus> none;
  com::Ptr<qv::IRecordPath> path = path_of(logdef());
  ASSERT_EQ(0, blocks_->DeleteBlock(Variant("printtest,2"), path, deleted, id_list, Variant::missing(), last,
                                    message, none))
      << message;
  serve_for(std::chrono::milliseconds(500));

  // The table holds 20 + 5 - 1 = 24 rows. A print that trusted the count of 20 would stop four
  // rows early and miss NEW5.
  print(*reader);
  EXPECT_EQ("", environment_.log());
  const Rows stored = rows_of(logdef());
  ASSERT_EQ(24u, stored.tags.size());
  const std::string text = forms::testing::pdf_text(pdf_);
  EXPECT_TRUE(in_order(text, stored.tags)) << text;
  EXPECT_NE(std::string::npos, text.find("NEW5"));
  writer->SetSite(nullptr);
  reader->SetSite(nullptr);
}

TEST_F(PrintProcess, ARecordMatrixHasItsOwnServerProcessWhileItLives) {
  // Taken before the matrix exists; the client's own server is already in this number.
  const size_t before = servers().size();
  com::Ptr<RecordMatrix> matrix = com::make<RecordMatrix>();
  matrix->SetSite(&site_);
  matrix->InitProperties();
  std::string qorv = install();
  matrix->put_Qorv(qorv);
  com::Array empty(com::VarType::String, {{0, 0}, {0, 0}});
  Variant rows(std::move(empty));
  // at(0) throws when the table has no rows, so the test stops here and never builds a path
  // without an identifier.
  const std::string group = rows_of(app() + "/ALARM/SHARED/ALMGRP").ids.at(0);
  // The path goes through one ALMGRP record to its ALMDEF rows, so the columns are those of
  // ALMDEF.
  matrix->SetMatrix(app() + "/ALARM/SHARED/ALMGRP!$ROW=" + group + "/ALMDEF", rows);
  EXPECT_EQ(before + 1, servers().size());
  EXPECT_GT(matrix->cells().ColumnCount(), 3);
  std::vector<std::string> titles;
  for (int32_t c = 0; c < matrix->cells().ColumnCount(); ++c) titles.push_back(matrix->cells().get_ColumnTitle(c));
  EXPECT_NE(titles.end(), std::find(titles.begin(), titles.end(), "Tag Name"));

  // A table the task does not have: the server's number and source, the columns kept.
  const int32_t columns = matrix->cells().ColumnCount();
  // The error is caught by hand because its number, source and description are each checked.
  // Without the failure below, a call that raised nothing would pass unnoticed.
  try {
    matrix->SetMatrix(app() + "/ALARM/SHARED/LOGDEF", rows);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_NE(999, error.number());
    EXPECT_NE(std::string::npos, error.source().find("||Return Value = ")) << error.source();
    // The description is the matrix's own text, while number and source come through from the
    // server.
    EXPECT_EQ("Error Setting Matrix", error.description());
  }
  // The failed call must not have cleared the columns of the matrix shown before.
  EXPECT_EQ(columns, matrix->cells().ColumnCount());

  matrix->SetSite(nullptr);
  matrix = nullptr;
  // The process ends some time after the last reference is released, so the count is polled, not
  // compared at once.
  EXPECT_TRUE(served_until([&] { return servers().size() == before; }));
}

}  // namespace
}  // namespace qorvgrid
