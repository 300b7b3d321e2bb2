/*
 * Routes messages to the installed handler, or prints them when there is none. The question,
 * error, cancel, format and out-of-memory calls go through cfg_msgbox, which reduces the answer to
 * 0 or 1; cfg_msg_info bypasses it to pass the handler's answer on unchanged. Null captions and
 * messages become empty texts before they are shown.
 */
#include "table/msgbox.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "format.h"
#include "format_checked.h"
#include "msg_catalogue.h"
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
    // The 3 stands for the colon, the blank and the line end: "Error" and "Full" give 5 + 4 + 3 =
    // 12.
    return static_cast<int32_t>(std::strlen(caption) + std::strlen(message) + 3);
}

}  // namespace

// Null goes back to printing. The answer is the handler just set, not the one before it.
extern "C" intptr_t qvCfg_set_msgbox_handler(QVCFG_MSGBOX_HANDLER handler) {
    g_handler = handler;
    return reinterpret_cast<intptr_t>(handler);
}

int32_t cfg_msgbox(const char* message, const char* caption, int32_t style) {
    if (!g_handler) {
        print_message(caption, message);
        // The library's own styles (0, 32, 34) are even, so without a handler they answer 0, as if
        // not cancelled.
        return style & 1;
    }
    const int32_t box = (style & 0xFFFF) != 0 ? QVCFG_MBOX_OKCANCEL : QVCFG_MBOX_OK;
    return g_handler(text_or_empty(caption), text_or_empty(message), box) != 0 ? 1 : 0;
}

int32_t cfg_msg_info(const char* message, const char* caption) {
    if (!g_handler) return print_message(caption, message);
    return g_handler(text_or_empty(caption), text_or_empty(message), QVCFG_MBOX_OK);
}

int32_t cfg_msg_error(const char* message) {
    return cfg_msgbox(message, msg_text("Error"), CFG_STYLE_ERROR);
}

int32_t cfg_msg_canceled(const char* message) {
    return cfg_msgbox(message, msg_text("Canceled"), CFG_STYLE_ERROR);
}

int32_t cfg_msg_question(const char* message, const char* caption) {
    return cfg_msgbox(message, caption, CFG_STYLE_QUESTION) != 0 ? -1 : 0;
}

int32_t cfg_msg_format(const char* caption_key, int32_t style, const char* format_key,
                       const char* kinds, ...) {
    char text[2048];
    va_list args;
    va_start(args, kinds);
    const int32_t n = format_vchecked(text, sizeof text, msg_text(format_key), kinds, args);
    va_end(args);
    // A text too long for the box still shows its catalogue text rather than nothing.
    return cfg_msgbox(n >= 0 ? text : msg_text(format_key), msg_text(caption_key), style);
}

void cfg_msg_fatal_nomem(const char* what) {
    // No allocation here: memory has just run out.
    char message[600];
    // When the joined text does not fit, the name of what was being built is tried alone.
    if (format_snprintf(message, sizeof message, "%s%s", msg_text("nomemfor"), what) < 0)
        format_snprintf(message, sizeof message, "%s", what);
    cfg_msgbox(message, msg_text("Fatal"), CFG_STYLE_ERROR);
}
