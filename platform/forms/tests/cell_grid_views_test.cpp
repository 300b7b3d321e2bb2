// The cell grid shown offscreen: its widget asks for nothing while it paints, and a user's
// scroll, keys and typing reach the model as the user's actions.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <vector>

#include "forms/cell_grid.h"
#include "offscreen.h"

namespace forms {
namespace {

class Cells final : public Form {
 public:
  Cells() : Form("frmCells") {}
  CellGrid grid{*this, "grdCells"};

 protected:
  void design() override {
    Move(0, 0, 6000, 6000);
    grid.Move(0, 0, 5000, 270 + 10 * 255);
  }
};

class CellGridViewsTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    for (int i = 0; i < 3; ++i) form_.grid.AppendColumn();
    form_.grid.SetLine = [this](int16_t &) {
      ++depth_;
      deepest_ = std::max(deepest_, depth_);
      int32_t line = form_.grid.get_DataLine();
      asked_.push_back(line);
      // A handler waiting on a server runs the UI's loop: the widget paints meanwhile.
      DoEvents();
      form_.grid.put_CellText(line, 0, "L" + std::to_string(line));
      --depth_;
    };
    form_.Show();
    table_ = widget<QTableView>(form_, form_.grid);
    ASSERT_NE(nullptr, table_);
  }

  Cells form_;
  QTableView *table_ = nullptr;
  std::vector<int32_t> asked_;
  int depth_ = 0, deepest_ = 0;
};

TEST_F(CellGridViewsTest, AHandlerRunningTheLoopCausesNoNestedRequest) {
  form_.grid.put_LineCount(100000);
  DoEvents();
  EXPECT_EQ(1, deepest_);
  EXPECT_EQ(10u, asked_.size());
  EXPECT_EQ(100000, table_->model()->rowCount());
  EXPECT_EQ("L3", table_->model()->index(3, 0).data().toString().toStdString());

  // The user's scroll asks for the lines that come into view, one at a time.
  asked_.clear();
  table_->verticalScrollBar()->setValue(500);
  DoEvents();
  EXPECT_EQ(500, form_.grid.get_FirstShownLine());
  EXPECT_EQ(1, deepest_);
  ASSERT_FALSE(asked_.empty());
  EXPECT_EQ(500, asked_.front());
}

TEST_F(CellGridViewsTest, TypedKeysOpenTheEditorAndEnterPutsTheText) {
  form_.grid.put_LineCount(20);
  DoEvents();
  table_->setFocus();
  QTest::keyClick(table_, Qt::Key_Down);
  EXPECT_EQ(1, form_.grid.get_CurrentLine());
  QTest::keyClicks(table_, "ab");
  DoEvents();
  ASSERT_TRUE(form_.grid.editing());
  auto *editor = table_->viewport()->findChild<QLineEdit *>();
  ASSERT_NE(nullptr, editor);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ("ab", editor->text().toStdString());
  QTest::keyClick(editor, Qt::Key_Return);
  DoEvents();
  EXPECT_FALSE(form_.grid.editing());
  EXPECT_EQ("ab", form_.grid.get_CellText(1, 0));
}

}  // namespace
}  // namespace forms
