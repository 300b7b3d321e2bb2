/*
 * Holds the two button lists as constant arrays and hands out spans over them. The arrays are
 * static because a frame keeps its span; a plain local array would be gone on return.
 */
#include "frame_toolbars.h"

namespace exprit {

using namespace commands;

std::span<const int32_t> StandAloneToolbar() {
  // Order is position, and each 0 takes one as well: edit_cut is button 5, after the separator at
  // 4.
  static constexpr int32_t buttons[] = {file_new,   file_open,  file_save, 0,          edit_cut, edit_copy,
                                        edit_paste, 0,          file_print, app_about, context_help};
  return buttons;
}

std::span<const int32_t> PlugInToolbar() {
  static constexpr int32_t buttons[] = {file_save,   file_print,  0,         edit_cut,         edit_copy,  edit_paste,
                                        0,           edit_undo,   edit_redo, 0,                insert_procedure, 0,
                                        edit_find,   find_next,   0,         validate,         first_error, next_error,
                                        clear_marks, 0,           select_font, 0,              app_about};
  return buttons;
}

}  // namespace exprit
