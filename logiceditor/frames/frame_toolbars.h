// The command buttons of the editor's two toolbars, in order; 0 stands for a separator.
#pragma once

#include <cstdint>
#include <span>

namespace exprit {

namespace commands {
inline constexpr int32_t file_new = 57600, file_open = 57601, file_save = 57603, file_print = 57607, edit_copy = 57634,
                         edit_cut = 57635, edit_find = 57636, edit_paste = 57637, edit_undo = 57643, edit_redo = 57644,
                         app_about = 57664, context_help = 57669, find_next = 32773, insert_procedure = 32775,
                         validate = 32779, next_error = 32791, clear_marks = 32794, first_error = 32797,
                         select_font = 32817;
}  // namespace commands

// The stand-alone window's toolbar (resource 128).
std::span<const int32_t> StandAloneToolbar();
// The toolbar of the window the editor shows for the host (resource 4).
std::span<const int32_t> PlugInToolbar();

}  // namespace exprit
