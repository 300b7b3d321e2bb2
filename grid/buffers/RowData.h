// One committed row of the grid's edit buffers: the row's texts (element 0 the row-identifier
// column at the commit, then one text per field), its key and the grid row it was committed at.
#pragma once

#include <string>

#include "com/array.h"
#include "com/variant.h"

namespace qorvgrid {

class RowData {
 public:
  // A new row holds a one-element array (index 0 only, empty).
  RowData() : RowValues(com::Array(com::VarType::Variant, {{0, 0}})) {}
  com::Variant RowValues;
  std::string RowID;
  std::string RowSequence;
};

}  // namespace qorvgrid
