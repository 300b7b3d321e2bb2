/*
 * Shows a long list in a cell grid without building its table. Loading sets up four columns and a
 * line count, and the grid then requests lines one at a time through SetLine. The handler computes
 * every text from DataLine alone, so a line that was dropped comes back the same when it is asked
 * for again.
 */
#include "cells_form.h"

#include <cstdio>
#include <string>

namespace formsdemo {
namespace {

constexpr int32_t edited_line = 3;
constexpr int32_t light_yellow = 0x80FFFF;
const char *const types[] = {"ANALOG", "DIGITAL", "STRING"};

}  // namespace

CellsForm::CellsForm() : Form("frmCells") {}

void CellsForm::design() {
  put_Caption("Tags of the north plant");
  Move(0, 0, 9000, 6000);
  StartUpPosition = forms::start_centre_screen;
  grdTags.Move(0, 0, 9000, 5600);
}

void CellsForm::Form_Load() {
  const char *titles[] = {"Tag\r\nName", "Tag\r\nType", "Value", "Description"};
  const int32_t widths[] = {1800, 1500, 1200, 3600};
  for (int column = 0; column < 4; ++column) {
    grdTags.AppendColumn();
    grdTags.put_ColumnTitle(column, titles[column]);
    grdTags.put_ColumnWidth(column, widths[column]);
  }
  grdTags.put_ColumnChoiceList(1, "ANALOG\tDIGITAL\tSTRING");
  grdTags.put_ColumnUpperCase(0, true);
  grdTags.put_ColumnMaxLength(0, 12);
  grdTags.put_ColumnHeaderHeight(540);
  // Set before the line count, because putting the count makes the grid request its shown lines.
  grdTags.SetLine = [this](int16_t &) { supply_line(); };
  grdTags.put_LineCount(100000);
}

void CellsForm::supply_line() {
  int32_t line = grdTags.get_DataLine();
  char name[16];
  std::snprintf(name, sizeof name, "TAG%05d", line + 1);
  grdTags.put_CellText(line, 0, name);
  grdTags.put_CellText(line, 1, types[line % 3]);
  grdTags.put_CellText(line, 2, line % 3 == 2 ? "" : std::to_string((line * 37) % 1000));
  grdTags.put_CellText(line, 3, "Point " + std::to_string(line + 1) + " of line " + std::to_string(line / 100 + 1));
  if (line == edited_line) grdTags.put_LineBackColor(line, light_yellow);
}

void CellsForm::open_drop_down() {
  grdTags.put_CurrentLine(2);
  grdTags.put_CurrentColumn(1);
  grdTags.StartEditing();
  // The list exists only while the editor is open, hence StartEditing first.
  grdTags.user_open_drop_down();
}

}  // namespace formsdemo
