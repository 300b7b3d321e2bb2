// Items shared by the lines of an .ac file.
#include <string>

#include "acfile/ac_lines.h"
#include "acfile/ac_reader.h"
#include "format_checked.h"
#include "msg_catalogue.h"
#include "table/msgbox.h"

// Turns the reader's tokens into owned texts and numbers, and the model's faults into messages,
// for the line parsers. Each helper answers 0 or -1, and a fault report always answers -1, so a
// caller can return it directly. Optional parts are found by reading one token ahead and pushing
// it back when it does not fit.
int32_t ac_report_fault(const ModelFault& fault) {
    switch (fault.kind) {
        case ModelFault::Kind::expected: acr_expected(fault.key); break;
        case ModelFault::Kind::memory: cfg_msg_fatal_nomem(fault.key); break;
        case ModelFault::Kind::message:
            if (fault.arg) {
                char text[1024];
                // When the text with its argument cannot be formatted, the message is reported by
                // its key alone.
                if (format_checked(text, sizeof text, msg_text(fault.key), "s", fault.arg) >= 0) {
                    acr_error(text);
                    break;
                }
            }
            acr_error_key(fault.key);
            break;
        case ModelFault::Kind::none: break;
    }
    return -1;
}

int32_t ac_string(AcText& text, AcText* raw) {
    char* value = nullptr;
    char* raw_value = nullptr;
    if (acr_expect_string(&value, raw ? &raw_value : nullptr) != 0) return -1;
    // The AcText takes over the text the reader handed out.
    text.reset(value);
    if (raw) raw->reset(raw_value);
    return 0;
}

int32_t ac_string_comma(AcText& text) {
    return ac_string(text) == 0 && acr_expect_comma() == 0 ? 0 : -1;
}

int32_t ac_number_comma(int32_t* value) {
    return acr_expect_number(value) == 0 && acr_expect_comma() == 0 ? 0 : -1;
}

int32_t ac_made(int rc, const ModelFault& fault) { return rc == 0 ? 0 : ac_report_fault(fault); }

int32_t ac_made(const void* record, const ModelFault& fault) {
    return record ? 0 : ac_report_fault(fault);
}

// Without a heading title is left as passed in and width is 0, which is also the width when no
// COMMA follows the title.
int32_t ac_optional_heading(AcText& title, int32_t* width) {
    *width = 0;
    const int32_t token = acr_next();
    if (token != KW_HEADING) {
        acr_push_back(token);
        return 0;
    }
    if (ac_string(title) != 0) return -1;
    const int32_t next = acr_next();
    if (next != ACT_COMMA) {
        acr_push_back(next);
        return 0;
    }
    return acr_expect_number(width);
}
