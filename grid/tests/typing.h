// The user's typing into the cell grid, as the tests drive it.
#pragma once

#include <cstdint>
#include <string>

#include "forms/cell_grid.h"

namespace qorvgrid::testing {

inline constexpr int16_t key_enter = 13, key_up = 38, key_down = 40;

// Makes the cell current, types text into its editor and ends the edit with Enter.
inline void type_into(forms::CellGrid &cells, int32_t line, int32_t column, const std::string &text) {
  cells.put_CurrentLine(line);
  cells.put_CurrentColumn(column);
  cells.StartEditing();
  cells.put_EditorText(text);
  cells.user_editor_key_down(key_enter, 0);
}

}  // namespace qorvgrid::testing
