/*
 * Passes messages to a handler that the host registers, or prints them as one line on the standard
 * output while none is set. Both message functions read the same process-wide pointer, and setting
 * it to null brings the printing back.
 */
#include "msgbox.h"

#include <cstdio>
#include <cstring>

#include "qvcfg.h"

namespace {

QVCFG_MSGBOX_HANDLER g_handler = nullptr;

const char* text_or_empty(const char* text) { return text ? text : ""; }

// "<caption>: <message>\n" on the standard output; the number of characters written.
int32_t print_message(const char* caption, const char* message) {
    caption = text_or_empty(caption);
    message = text_or_empty(message);
    std::fputs(caption, stdout);
    std::fputs(": ", stdout);
    std::fputs(message, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // The 3 stands for the colon, the space and the newline: caption "ab" with message "cde" gives
    // 8.
    return static_cast<int32_t>(std::strlen(caption) + std::strlen(message) + 3);
}

}  // namespace

extern "C" intptr_t qvCfg_set_msgbox_handler(QVCFG_MSGBOX_HANDLER handler) {
    g_handler = handler;
    return reinterpret_cast<intptr_t>(handler);
}

int32_t cfg_msgbox(const char* message, const char* caption, int32_t style) {
    if (!g_handler) {
        print_message(caption, message);
        return style & 1;
    }
    // Only the low 16 bits choose the buttons, so 0x10000 still gives a plain OK box.
    const int32_t box = (style & 0xFFFF) != 0 ? QVCFG_MBOX_OKCANCEL : QVCFG_MBOX_OK;
    return g_handler(text_or_empty(caption), text_or_empty(message), box) != 0 ? 1 : 0;
}

int32_t cfg_msg_info(const char* message, const char* caption) {
    if (!g_handler) return print_message(caption, message);
    return g_handler(text_or_empty(caption), text_or_empty(message), QVCFG_MBOX_OK);
}
