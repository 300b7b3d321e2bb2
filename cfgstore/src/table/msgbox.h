// Every message of the library reaches the user through one process-wide message-box handler
// that the calling program installs; without one it is printed on the standard output.
#pragma once

#include <cstdint>

// Styles of the library's messages. The handler sees QVCFG_MBOX_OKCANCEL for every style whose
// low 16 bits are not 0, else QVCFG_MBOX_OK.
enum : int32_t {
    CFG_STYLE_DBERROR = 0,
    CFG_STYLE_ERROR = 32,   // errors and cancel notices
    CFG_STYLE_QUESTION = 34,
};

// Shows message under caption: 1 when the handler answered Cancel (non-zero), else 0; without
// a handler prints "<caption>: <message>" and answers style & 1.
int32_t cfg_msgbox(const char* message, const char* caption, int32_t style);

// An information box: the handler's answer unchanged (style OK); without a handler the number
// of characters printed.
int32_t cfg_msg_info(const char* message, const char* caption);

// cfg_msgbox with the caption = catalogue text of "Error", style CFG_STYLE_ERROR.
int32_t cfg_msg_error(const char* message);
// cfg_msgbox with the caption = catalogue text of "Canceled", style CFG_STYLE_ERROR.
int32_t cfg_msg_canceled(const char* message);
// A question: -1 when it was answered Cancel, else 0.
int32_t cfg_msg_question(const char* message, const char* caption);

// Shows the catalogue text of format_key, used as a format with the arguments that kinds
// describe ('d' int32_t, 's' text; see format_checked), under the catalogue text of
// caption_key; answers as cfg_msgbox.
int32_t cfg_msg_format(const char* caption_key, int32_t style, const char* format_key,
                       const char* kinds, ...);
// "nomemfor" followed by what was being built, under the caption "Fatal".
void cfg_msg_fatal_nomem(const char* what);
