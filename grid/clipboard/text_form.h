// The text form of cells on the clipboard: a tab between the cells of a line, CR LF between
// lines, unless the caller names other separators.
#pragma once

#include <string>

namespace qorvgrid {

// Empty separators become the defaults, written back to the caller's variables.
inline void UseDefaultSeparators(std::string &column_separator, std::string &row_separator) {
  if (column_separator.empty()) column_separator = "\t";
  if (row_separator.empty()) row_separator = "\r\n";
}

}  // namespace qorvgrid
