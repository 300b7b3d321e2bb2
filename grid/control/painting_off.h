// The cell grid's painting switched off for a scope and put back as it was, so that nested long
// operations switch it on once, at the end of the outermost, also when one of them fails.
#pragma once

#include "forms/cell_grid.h"

namespace qorvgrid {

class PaintingOff {
 public:
  explicit PaintingOff(forms::CellGrid &grid) : grid_(grid), was_on_(grid.get_Redraw()) { grid_.put_Redraw(false); }
  ~PaintingOff() {
    try {
      grid_.put_Redraw(was_on_);
    } catch (...) {
      // Painting on asks for the shown lines; their handlers report their own failures.
    }
  }
  PaintingOff(const PaintingOff &) = delete;
  PaintingOff &operator=(const PaintingOff &) = delete;

 private:
  forms::CellGrid &grid_;
  bool was_on_;
};

}  // namespace qorvgrid
