// Printing offscreen into PDF files that the tests read back.
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "com/error.h"
#include "com/testing/com_environment.h"
#include "forms/application.h"
#include "forms/cell_grid.h"
#include "forms/form.h"
#include "forms/printing.h"
#include "forms/testing/pdf_reading.h"

namespace forms {
namespace {

namespace fs = std::filesystem;
using testing::in_order;

// Sends each print to a PDF in a directory of the test's own, so that both its text and the files
// left behind can be checked.
class Printing : public com::testing::ComTest {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }
  void SetUp() override {
    // Printing needs the Qt application, so nothing below is tried without one.
    ASSERT_TRUE(ensure_application());
    directory_ = fs::path(environment_.runtime_dir()) / "prints";
    fs::create_directories(directory_);
    pdf_ = (directory_ / "out.pdf").string();
    testing::print_to_pdf(pdf_);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(directory_)) names.push_back(entry.path().filename().string());
    return names;
  }
  // The number of times text stands in the page.
  static int count(const std::string &page, const std::string &text) {
    int found = 0;
    // Goes on after the end of each match, so overlapping ones count once. The text must not be
    // empty, or the search would never move on.
    for (size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + text.size())) ++found;
    return found;
  }
  fs::path directory_;
  std::string pdf_;
};


TEST_F(Printing, TextLinesFillPagesUnderTheirHeaderAndALongLineGoesOnInTheNextLines) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 130; ++i) lines.push_back("line " + std::to_string(i));
  lines[10] = std::string(300, 'x') + "END";
  PrintedText printed = PrintTextLines("Procedure MAIN", lines, Font{"Courier New", 10, false}, 60);

  EXPECT_EQ(printed.pages, 3);
  EXPECT_GT(printed.printed_lines, 130);
  EXPECT_EQ(testing::pdf_page_count(pdf_), 3);
  std::vector<std::string> pages = testing::pdf_pages(pdf_);
  ASSERT_EQ(pages.size(), 3u);
  for (size_t p = 0; p < pages.size(); ++p) {
    EXPECT_EQ(count(pages[p], "Procedure MAIN"), 1) << p;
    EXPECT_EQ(count(pages[p], "Page " + std::to_string(p + 1)), 1) << p;
  }
  EXPECT_TRUE(in_order(pages[0], {"line 1\n", "line 10\n", "xxx", "END", "line 12\n"}));
  // Searches the text of all pages together, so a line lost at a page break would show.
  EXPECT_TRUE(in_order(testing::pdf_text(pdf_), {"line 12\n", "line 13\n", "line 129\n", "line 130\n"}));
  EXPECT_NE(pages[2].find("line 130"), std::string::npos);
  EXPECT_EQ(files(), std::vector<std::string>{"out.pdf"});
}

class PrintForm : public Form {
 public:
  PrintForm() : Form("frmPrint") {}
  CellGrid grid{*this, "grid"};
};

TEST_F(Printing, ACellGridPrintsItsShownColumnsWithTheirHeadingsOnEveryPage) {
  PrintForm form;
  CellGrid &grid = form.grid;
  for (const char *title : {"Tag\r\nName", "Secret", "Description"}) grid.put_ColumnTitle(grid.AppendColumn(), title);
  // Hides "Secret", whose cells all read "hidden"; that word must then appear on no page.
  grid.put_ColumnHidden(1, true);
  // Counting from 1001 gives all tags four digits, so no tag is the beginning of another and each
  // search finds its own line.
  for (int i = 1; i <= 150; ++i) grid.AppendLine({"TAG" + std::to_string(1000 + i), "hidden", "text " + std::to_string(i)});
  grid.put_LineHeader(0, "top");
  grid.Print("Haldrex", "Logged Tags", false, true, true, print_portrait);

  int pages = testing::pdf_page_count(pdf_);
  EXPECT_GE(pages, 2);
  std::vector<std::string> texts = testing::pdf_pages(pdf_);
  ASSERT_EQ(static_cast<int>(texts.size()), pages);
  for (const std::string &page : texts) {
    EXPECT_EQ(count(page, "Haldrex"), 1);
    EXPECT_EQ(count(page, "Logged Tags"), 1);
    // Text is read back row by row: "Tag" and "Description" share the first heading row, and
    // "Name", after the line break in the title, stands in the second.
    EXPECT_TRUE(in_order(page, {"Tag", "Description", "Name", "TAG"}));
    EXPECT_EQ(count(page, "hidden"), 0);
  }
  std::vector<std::string> tags;
  for (int i = 1; i <= 150; ++i) tags.push_back("TAG" + std::to_string(1000 + i));
  EXPECT_TRUE(in_order(testing::pdf_text(pdf_), tags));
  EXPECT_TRUE(in_order(texts[0], {"top", "TAG1001", "2", "TAG1002"}));
}

TEST_F(Printing, ColumnsBeyondAPagesWidthGoOnTheNextPageForTheSameLines) {
  PrintForm form;
  CellGrid &grid = form.grid;
  for (const char *title : {"Alpha", "Beta", "Gamma"}) {
    int32_t column = grid.AppendColumn();
    grid.put_ColumnTitle(column, title);
    // At this width a portrait page holds one column, so three columns take three pages, each with
    // the same three lines.
    grid.put_ColumnWidth(column, 6000);
  }
  for (int i = 1; i <= 3; ++i) grid.AppendLine({"a" + std::to_string(i), "b" + std::to_string(i), "g" + std::to_string(i)});
  grid.Print("Haldrex", "", false, true, false, print_portrait);

  std::vector<std::string> pages = testing::pdf_pages(pdf_);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_TRUE(in_order(pages[0], {"Alpha", "a1", "a2", "a3", "Page 1"}));
  EXPECT_TRUE(in_order(pages[1], {"Beta", "b1", "b2", "b3", "Page 2"}));
  EXPECT_TRUE(in_order(pages[2], {"Gamma", "g1", "g2", "g3", "Page 3"}));
  EXPECT_EQ(count(pages[0], "Beta"), 0);

  // Landscape is wide enough for two of them.
  grid.Print("Haldrex", "", false, true, false, print_landscape);
  // The second print replaces the file: two columns on the first page leave Gamma for the second,
  // two pages in all.
  pages = testing::pdf_pages(pdf_);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(in_order(pages[0], {"Alpha", "Beta", "a1", "b1"}));
}

// With no lines at all, the page with title, heading and page number must still come out.
TEST_F(Printing, AnEmptyGridPrintsItsHeadingsOnOnePage) {
  PrintForm form;
  form.grid.put_ColumnTitle(form.grid.AppendColumn(), "Tag Name");
  form.grid.Print("Haldrex", "Empty", false, true, false, print_portrait);
  EXPECT_EQ(testing::pdf_page_count(pdf_), 1);
  EXPECT_TRUE(in_order(testing::pdf_text(pdf_), {"Haldrex", "Empty", "Tag Name", "Page 1"}));
}

TEST_F(Printing, APrintThatCannotBeMadeRaisesAndLeavesNoFile) {
  // Turns a raised error into a value to compare. A print that raises nothing gives number 0,
  // which fails the checks on the number.
  auto error_of = [](const std::function<void()> &print) -> com::Error {
    try {
      print();
    } catch (const com::Error &error) {
      return error;
    }
    return com::Error(0, "", "");
  };
  PrintForm form;
  form.grid.AppendColumn();
  form.grid.AppendLine({"x"});

  // The directory "missing" is never created, so the file cannot be opened. The error must name
  // the path, and files() shows that neither a file nor the directory was left behind.
  const std::string missing = (directory_ / "missing" / "out.pdf").string();
  testing::print_to_pdf(missing);
  com::Error error = error_of([&] { form.grid.Print("Haldrex", "T", false, true, false, 0); });
  EXPECT_EQ(error.number(), printer_error);
  EXPECT_NE(error.description().find(missing), std::string::npos) << error.description();
  EXPECT_TRUE(files().empty());

  // An earlier print stays when the next cannot be made.
  testing::print_to_pdf(pdf_);
  form.grid.Print("Haldrex", "Kept", false, true, false, 0);
  // The third argument is the only change from the print before. It raises 445, and the earlier
  // PDF must still hold "Kept".
  EXPECT_EQ(error_of([&] { form.grid.Print("Haldrex", "T", true, true, false, 0); }).number(), 445);
  EXPECT_NE(testing::pdf_text(pdf_).find("Kept"), std::string::npos);
  EXPECT_EQ(files(), std::vector<std::string>{"out.pdf"});

  testing::print_to_pdf("");
  // From here on the print would go to a real printer, so a machine that has one skips the rest;
  // the checks above have run by then.
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  error = error_of([&] { form.grid.Print("Haldrex", "T", false, true, false, 0); });
  EXPECT_EQ(error.number(), printer_error);
  EXPECT_EQ(error.description(), "No printer is available");
}

}  // namespace
}  // namespace forms
