// Printing the grid's table over the fake server, into a PDF read back: what the print holds,
// the print table's columns, the printing window, and failures told once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "forms/printing.h"
#include "forms/testing/pdf_reading.h"
#include "grid_fixture.h"
#include "print/frmPrinting.h"
#include "typing.h"

namespace qorvgrid {
namespace {

namespace fs = std::filesystem;
using forms::testing::in_order;
using com::Variant;


// The trailing space keeps one value from matching inside a longer one: "NAME 1 " is not found in
// "NAME 10 ", so a row that was skipped cannot be covered by a later row.
std::vector<std::string> names(int32_t first, int32_t last) {
  std::vector<std::string> texts;
  for (int32_t p = first; p <= last; ++p) texts.push_back(testing::FakeServer::value_of("NAME", p) + " ");
  return texts;
}

// Asks the print target itself and takes a com::Error as "none". The answer depends on the current
// PDF setting, so it is asked only after print_to_pdf("") has cleared the file.
bool has_no_printer() {
  try {
    forms::print_target();
  } catch (const com::Error &) {
    return true;
  }
  return false;
}

class GridPrint : public testing::GridFixture {
 protected:
  // Qt reads this variable when its application object is constructed, so it is set for the whole
  // suite, before SetUp asks for the application.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }
  // Every test starts with a PDF file as the print target, inside the runtime directory of the
  // test environment. A test that wants another target calls print_to_pdf again.
  void SetUp() override {
    GridFixture::SetUp();
    ASSERT_TRUE(forms::ensure_application());
    pdf_ = (fs::path(environment_.runtime_dir()) / "grid.pdf").string();
    forms::testing::print_to_pdf(pdf_);
  }
  // Goes through the toolbar's click handler, not a print routine, so the tests also cover how a
  // click is dispatched and what it does to the button. The button is looked up by its key.
  void print() {
    forms::Button &button = grid_->grid_surface()->tbrCommands.Buttons(Variant("print"));
    grid_->grid_surface()->tbrCommands.ButtonClick(button);
  }
  // The print table is a second cell grid beside cells(), so what is checked here says nothing
  // about the grid on screen.
  forms::CellGrid &print_table() { return grid_->grid_surface()->dtblPrintSource; }
  // The fake's table of NAME and DESCR, wide enough for their texts on paper.
  void printed_table(int32_t rows) {
    // Only the server's side is replaced here. The grid keeps its old columns and count until the
    // test calls load.
    server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
    add_field(*server_->fields, "NAME", "Name", 150);
    add_field(*server_->fields, "DESCR", "Description", 200);
    server_->rows = rows;
  }
  std::string pdf_;
};

TEST_F(GridPrint, TheTableIsPrintedAsStoredWithItsHeadingsOnEveryPage) {
  printed_table(120);
  server_->title = "Alarm Groups";
  load(testing::table_path("ALMGRP"));
  testing::type_into(cells(), 0, 1, "CHANGED");
  cells().put_CurrentLine(2);
  print();

  EXPECT_EQ("", environment_.log());
  // A count that came back whole may have missed rows: the rows after the last are asked too.
  EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{{"", 120}, {"ID120", 120}}), server_->record_calls);
  // At least two pages are needed, or the check of headings on each page would show nothing about
  // repeating them.
  const int pages = forms::testing::pdf_page_count(pdf_);
  EXPECT_GE(pages, 2);
  std::vector<std::string> texts = forms::testing::pdf_pages(pdf_);
  ASSERT_EQ(pages, static_cast<int>(texts.size()));
  for (const std::string &page : texts) {
    EXPECT_TRUE(in_order(page, {"Haldrex", "Alarm Groups", "Name", "Description", "NAME "})) << page;
    // The row identifier column is printed in debug mode only, which this test leaves off.
    EXPECT_EQ(std::string::npos, page.find("Row ID"));
  }
  const std::string all = forms::testing::pdf_text(pdf_);
  EXPECT_TRUE(in_order(all, names(1, 120)));
  // The newline ends the match, so "DESCR 10" cannot stand in for "DESCR 1". This is the cell that
  // was overwritten on screen: the stored text must appear on paper and the typed one must not.
  EXPECT_NE(std::string::npos, all.find("DESCR 1\n"));
  EXPECT_EQ(std::string::npos, all.find("CHANGED"));
  // The edit is still there to be saved.
  EXPECT_TRUE(grid_->IsDirty());
}

TEST_F(GridPrint, ACountShortOfTheStoredRowsStillPrintsEveryRow) {
  printed_table(120);
  load(testing::table_path("ALMGRP"));
  // Set after the load, so the grid still counts 120 rows while the server holds 250. The print
  // has to go on from the last key of each fetch: 120 rows, 120 after ID120, then the last 10
  // after ID240. That short fetch ends the run.
  server_->stored_rows = 250;
  print();
  EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{{"", 120}, {"ID120", 120}, {"ID240", 120}}),
            server_->record_calls);
  EXPECT_TRUE(in_order(forms::testing::pdf_text(pdf_), names(1, 250)));
}

TEST_F(GridPrint, AnEmptyTablePrintsItsHeadingsAndTheRowIDColumnOnlyInDebugMode) {
  printed_table(0);
  probe().debug_mode() = true;
  load(testing::table_path("ALMGRP"));
  print();
  EXPECT_EQ(1, forms::testing::pdf_page_count(pdf_));
  const std::string text = forms::testing::pdf_text(pdf_);
  EXPECT_TRUE(in_order(text, {"Name", "Description", "Row ID", "Page 1"})) << text;
  // The search is case sensitive, so the heading "Name" does not match; only a data row could
  // contain "NAME ".
  EXPECT_EQ(std::string::npos, text.find("NAME "));

  // Debug mode stays on for this second half. The table is loaded again so that the grid takes the
  // new count of three rows.
  printed_table(3);
  load(testing::table_path("ALMGRP"), true);
  print();
  // The identifiers are not fetched: the column is printed empty.
  EXPECT_TRUE(in_order(forms::testing::pdf_text(pdf_), {"Row ID", "NAME 1 ", "NAME 3 "}));
  EXPECT_EQ(std::string::npos, forms::testing::pdf_text(pdf_).find("ID1"));
}

// The state during a run can only be seen from inside it, because the table is emptied and the
// window unloaded by the time print() returns. The test therefore records it from a server
// callback and compares afterwards.
TEST_F(GridPrint, ThePrintTableHasTheVisibleColumnsAndIsEmptyBeforeAndAfterEachRun) {
  server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
  // A bar in a heading starts a new heading line: two lines here and three in the next field. The
  // tallest heading sets the height of the header.
  add_field(*server_->fields, "TAGNAME", "Tag|Name", 20, "", "A,B", "TAGKEY");
  add_field(*server_->fields, "MODE", "Mode|Of|Logging", 10, "b", "X,Y");
  server_->rows = 4;
  load(testing::table_path("LOGDEF"));
  // Holds copies, not references, since the table and the window change again before the values
  // are compared.
  struct Seen {
    int32_t lines, columns, header;
    std::string tag_keys, blank_keys;
    bool window_shown, window_on_top, grid_enabled, button_enabled;
  };
  std::vector<Seen> seen;
  // The callback runs at each fetch, but an empty start key marks the first fetch of a run, so
  // each print adds exactly one entry. It captures locals by reference and so may be called only
  // while this test's variables exist.
  server_->during_records = [&] {
    // The first call of each run.
    if (!server_->record_calls.back().first.empty()) return;
    forms::CellGrid &table = print_table();
    frmPrinting &window = frmPrinting::instance();
    seen.push_back({table.get_LineCount(), table.ColumnCount(), table.get_ColumnHeaderHeight(),
                    table.get_ColumnChoiceList(0), table.get_ColumnChoiceList(1), window.loaded() && window.get_Visible(),
                    window.TopMost, cells().get_Enabled(),
                    grid_->grid_surface()->tbrCommands.Buttons(Variant("print")).Enabled});
  };
  print();
  // A second run straight after the first shows that columns do not pile up: had the first run
  // left its own behind, the second would count more than three.
  print();
  ASSERT_EQ(2u, seen.size());
  for (const Seen &run : seen) {
    EXPECT_EQ(0, run.lines);
    // One column more than the two fields.
    EXPECT_EQ(3, run.columns);
    EXPECT_EQ(810, run.header);
    // Tag keys without apostrophes; a blank-allowed field's empty first choice.
    EXPECT_EQ("A\tB", run.tag_keys);
    // The choices "X,Y" arrive separated by tabs, and the leading tab is the empty choice in front
    // of them.
    EXPECT_EQ("\tX\tY", run.blank_keys);
    EXPECT_TRUE(run.window_shown);
    EXPECT_TRUE(run.window_on_top);
    EXPECT_FALSE(run.grid_enabled);
    EXPECT_FALSE(run.button_enabled);
  }
  // The grid on screen keeps its apostrophes: they are taken off for the print table only, and the
  // source list is not altered.
  EXPECT_EQ("'A\t'B", cells().get_ColumnChoiceList(0));
  EXPECT_EQ(0, print_table().get_LineCount());
  EXPECT_EQ(0, print_table().ColumnCount());
  EXPECT_FALSE(frmPrinting::instance().loaded());
  EXPECT_TRUE(cells().get_Enabled());
  EXPECT_TRUE(grid_->grid_surface()->tbrCommands.Buttons(Variant("print")).Enabled);
  EXPECT_EQ("", environment_.log());

  server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
  add_field(*server_->fields, "TAGNAME", "Tag|Name", 20);
  load(testing::table_path("LOGDEF"), true);
  // Drops the entries of the first two runs, so that index 0 below is the run with the new fields.
  seen.clear();
  print();
  ASSERT_EQ(1u, seen.size());
  // Each heading line takes 270: two lines give 540 here, and three lines gave 810 above.
  EXPECT_EQ(540, seen[0].header);
}

TEST_F(GridPrint, PrintingTheTagTableMakesItsTagColumnsReadOnlyAgain) {
  server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
  for (const char *name : {"TAGNAME", "TAGTYPE", "DESCR"}) add_field(*server_->fields, name, name, 10);
  server_->rows = 2;
  load("/apps/plant/TAGS/SHARED/OBJECT");
  // Lifts the read-only state of one tag column by hand. The assertion after it secures the
  // premise; without it the test could pass on a column that was read-only all along.
  grid_->SetFieldToReadWrite(Variant("TAGNAME"), Variant::missing());
  ASSERT_EQ(forms::cell_editable_again, cells().get_ColumnEditMode(0));
  print();
  EXPECT_EQ(forms::cell_read_only, cells().get_ColumnEditMode(0));
  EXPECT_EQ(forms::cell_read_only, cells().get_ColumnEditMode(1));
  // A column that is not one of the tag columns keeps its normal edit mode.
  EXPECT_EQ(forms::cell_editable, cells().get_ColumnEditMode(2));
}

// Nothing is loaded here, so the print fails on an object that is not set. The error must end in a
// single box, and the grid must be enabled again although the run broke off early.
TEST_F(GridPrint, AGridWithoutATableTellsThatItHasNothingToPrint) {
  print();
  EXPECT_EQ(1, boxes());
  EXPECT_NE(std::string::npos, environment_.log().find("Object variable")) << environment_.log();
  EXPECT_TRUE(cells().get_Enabled());
}

TEST_F(GridPrint, AFailedPrintIsToldOnceAfterTheGridIsBack) {
  printed_table(5);
  load(testing::table_path("ALMGRP"));
  // Each case names its failure, a step that brings it about and the text the user must read.
  struct Case {
    const char *name;
    std::function<void()> prepare;
    std::string told;
  };
  const std::string missing = (fs::path(environment_.runtime_dir()) / "gone" / "grid.pdf").string();
  const std::vector<Case> cases = {
      {"rows that cannot be fetched", [&] { server_->fail_fetch = com::Error(462, "x", "The server is gone"); },
       "The server is gone"},
      {"a PDF file in a missing directory", [&] { forms::testing::print_to_pdf(missing); },
       "Cannot print to the file " + missing},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(pdf_);
    // An empty script is written before each case, so no answer is carried over from an earlier
    // one.
    environment_.write_script({});
    c.prepare();
    print();
    const std::string log = environment_.log();
    EXPECT_EQ(1, boxes()) << log;
    EXPECT_NE(std::string::npos, log.find(c.told)) << log;
    EXPECT_NE(std::string::npos, log.find("Quorvane Grid")) << log;
    EXPECT_FALSE(frmPrinting::instance().loaded());
    EXPECT_TRUE(cells().get_Enabled());
    EXPECT_TRUE(grid_->grid_surface()->tbrCommands.Buttons(Variant("print")).Enabled);
    // Removing the log makes the box count start again at zero, so each case, and the printer
    // check after the loop, can expect exactly one box.
    fs::remove(environment_.prompt_log());
  }
  // A failed print must not create the missing directory on its way.
  EXPECT_FALSE(fs::exists(fs::path(missing).parent_path()));

  // Neither a PDF file nor a printer.
  forms::testing::print_to_pdf("");
  // With no file set, a print would go to a real printer, so the test stops here on a machine that
  // has one.
  if (!has_no_printer()) GTEST_SKIP() << "this machine has a printer";
  print();
  EXPECT_EQ(1, boxes());
  EXPECT_NE(std::string::npos, environment_.log().find("No printer is available")) << environment_.log();
  EXPECT_FALSE(frmPrinting::instance().loaded());
  EXPECT_TRUE(cells().get_Enabled());
}

}  // namespace
}  // namespace qorvgrid
