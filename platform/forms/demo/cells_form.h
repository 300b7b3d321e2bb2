// The demonstration of the cell grid: a list of 100,000 tags whose lines are made as they are
// asked for, with two-line titles, a choice list and a line in the colours of unsaved edits.
#pragma once

#include "forms/cell_grid.h"
#include "forms/form.h"

namespace formsdemo {

class CellsForm final : public forms::Form {
 public:
  CellsForm();
  forms::CellGrid grdTags{*this, "grdTags"};
  // Opens the editor on the type of the third tag with its list dropped down.
  void open_drop_down();

 protected:
  void design() override;
  void Form_Load() override;

 private:
  void supply_line();
};

}  // namespace formsdemo
