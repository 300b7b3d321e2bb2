// Pasting a table or a record that the tree copied: the grid reads the node's rows through its
// own server, in its own process, pastes their texts as added rows, and Save appends them.
#include <gtest/gtest.h>

#include "Grid.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "fake_site.h"
#include "forms/clipboard.h"
#include "forms/data_object.h"
#include "grid_probe.h"
#include "server_fixture.h"
#include "table_filler.h"

namespace qorvgrid {
namespace {

using com::Variant;

constexpr int16_t ctrl_key = 2, key_v = 86;
// These three rows join those already in the sample's LOGDEF, which gives the five rows that SetUp
// insists on.
constexpr const char *tanks[] = {"TANK1", "TANK2", "TANK3"};

// SetUp fills LOGDEF and loads it into a grid. A test then puts a node's path on the clipboard,
// pastes it on the new-row line, and compares the added lines with their sources and with the rows
// another client reads.
class GridPasteProcess : public cdbserver::testing::SampleCopy {
 protected:
  void SetUp() override {
    {
      // The inner block ends the filler's life before the grid opens the same table.
      cdbserver::testing::TableFiller fill(install(), app(), "logging.ac");
      for (const char *tank : tanks) {
        fill.add_tag(tank);
        fill.insert(fill.header("LOGDEF"), {{"TAGNAME", tank}, {"MODE", "PERIODIC"}, {"RATE", "30"}, {"LOGFILE", "TANKLOG"}});
      }
    }
    // The clipboard outlives a single test, so what an earlier one copied is removed first.
    forms::Clipboard::Clear();
    grid_ = com::make<Grid>();
    grid_->SetSite(&site_);
    grid_->InitProperties();
    grid_->ConnectServer();
    std::string qorv = install();
    grid_->put_Qorv(qorv);
    grid_->SetGrid(Variant(logdef_path()), Variant::missing(), Variant::missing(), Variant::missing());
    // The last line is the one for a new row and is not a stored row.
    rows_ = cells().get_LineCount() - 1;
    ASSERT_EQ(5, rows_);
  }
  void TearDown() override { grid_->SetSite(nullptr); }
  std::string logdef_path() const { return app() + "/LOGGING/SHARED/LOGDEF"; }
  forms::CellGrid &cells() { return grid_->grid_surface()->grdCells; }
  GridProbe probe() { return GridProbe(*grid_); }
  // Puts text on the clipboard under a node format, as the tree does: a zero byte first.
  static void put_node(const char *format, const std::string &text) {
    // The zero byte is built by count, because the literal "\0" converted to a string would be
    // empty.
    forms::Clipboard::SetData(forms::RegisterClipboardFormat(format), std::string(1, '\0') + text);
  }
  void paste_on_new_row_line() {
    cells().put_CurrentLine(probe().NewRowIndex());
    cells().put_CurrentColumn(0);
    cells().user_key_down(key_v, ctrl_key);
  }
  // The texts of a line's field columns.
  std::string line_texts(int32_t line) {
    std::string texts;
    // The last column is left out because it holds the row's identifier, which a pasted copy does
    // not share with its source.
    for (int32_t c = 0; c < cells().ColumnCount() - 1; ++c) texts += (c ? "|" : "") + cells().get_CellText(line, c);
    return texts;
  }
  // The number of rows another client reads from LOGDEF.
  int32_t stored_rows() {
    Variant other = com::CreateObject("QorvCDBServer.cQorv6");
    auto blocks = com::query<qv::ICdbBlockWrite>(other.object());
    com::query<qv::ICDBData>(other.object())->put_Qorv(install());
    com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    path->SetPathText(logdef_path());
    // An upper limit, well above the ten rows that the largest test stores.
    int32_t all = 1000;
    bool restrict_back_fill = false, exclude_first = false;
    Variant start(int32_t{1}), ids, first;
    Variant rows = blocks->ReturnRecordsAs1DArrays(path, all, Variant::missing(), start, ids, restrict_back_fill,
                                                   exclude_first, first);
    // Records count from 1, so the upper bound is their number. An answer that is no array counts
    // as zero rows.
    return rows.is_array() ? rows.array().ubound() : 0;
  }

  testing::FakeSite site_;
  com::Ptr<Grid> grid_;
  int32_t rows_ = 0;
};

TEST_F(GridPasteProcess, ACopiedTablePastesEachOfItsRowsAsAnAddedRowAndSaveAppendsThem) {
  put_node("NC_TABLE", logdef_path());
  paste_on_new_row_line();
  EXPECT_EQ("", environment_.log());
  EXPECT_EQ(rows_, probe().added().Count());
  for (int32_t r = 0; r < rows_; ++r) EXPECT_EQ(line_texts(r), line_texts(rows_ + r)) << r;
  EXPECT_EQ(0, grid_->Save()) << environment_.log();
  // Five rows from before and five appended copies make ten.
  EXPECT_EQ(2 * rows_, stored_rows());
}

TEST_F(GridPasteProcess, ACutRecordPastesOneLineAndStaysWhereItWas) {
  com::Ptr<qv::IRecordPath> record = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  record->SetPathText(logdef_path());
  record->SetRowID(cells().get_CellText(1, cells().ColumnCount() - 1), 0, "");
  std::string text;
  record->PathText(true, false, 0, false, text);
  put_node("NC_RECORD_CUT", text);
  paste_on_new_row_line();
  EXPECT_EQ(1, probe().added().Count());
  EXPECT_EQ(line_texts(1), line_texts(rows_));
  // Nothing was saved, so an unchanged count shows that the paste neither removed the cut record
  // nor wrote its copy early.
  EXPECT_EQ(rows_, stored_rows());
}

TEST_F(GridPasteProcess, ANodeTextThatNamesNoTablePastesNothingAndIsToldOnce) {
  put_node("NC_TABLE", app() + "/LOGGING/SHARED/NOSUCHTABLE");
  paste_on_new_row_line();
  const std::string log = environment_.log();
  // One line in the log is one box.
  EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
  EXPECT_NE(std::string::npos, log.find("style=16")) << log;
  EXPECT_EQ(0, probe().added().Count());
  // The list of pasted rows must be empty too, so that no half-done paste is left behind.
  EXPECT_EQ(0, probe().pasted().Count());
}

}  // namespace
}  // namespace qorvgrid
