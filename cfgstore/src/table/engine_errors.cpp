/*
 * Turns the codes that the dBase engine passes to its hooks into one line on the standard error
 * stream and remembers the code for later queries. Both hooks load the catalogue domain if needed,
 * store the code and then build the line in one process-wide buffer. That buffer keeps its text
 * until the next hook call; clearing the code does not empty it.
 */
#include "table/engine_errors.h"

#include <cstdio>
#include <cstring>

#include "dbase/error_codes.h"
#include "format_checked.h"
#include "msg_catalogue.h"

namespace {

struct CodeKey {
    int code;
    const char* key;
};

constexpr CodeKey kCodeKeys[] = {
    {dbase::e4close, "E4CLOSE"},
    {dbase::e4create, "E4CREATE"},
    {dbase::e4len, "E4LEN"},
    {dbase::e4len_set, "E4LEN_SET"},
    {dbase::e4lock, "E4LOCK"},
    {dbase::e4open, "E4OPEN"},
    {dbase::e4read, "E4READ"},
    {dbase::e4remove, "E4REMOVE"},
    {dbase::e4rename, "E4RENAME"},
    {dbase::e4seek, "E4SEEK"},
    {dbase::e4unlock, "E4UNLOCK"},
    {dbase::e4write, "E4WRITE"},
    {dbase::e4data, "E4DATA"},
    {dbase::e4field_name, "E4FIELD_NAME"},
    {dbase::e4field_type, "E4FIELD_TYPE"},
    {dbase::e4record_len, "E4RECORD_LEN"},
    {dbase::e4entry, "E4ENTRY"},
    {dbase::e4index, "E4INDEX"},
    {dbase::e4tag_name, "E4TAG_NAME"},
    {dbase::e4unique, "E4UNIQUE"},
    {dbase::e4keysize, "E4KEYSIZE"},
    {dbase::e4comma_expected, "E4COMMA_EXPECTED"},
    {dbase::e4complete, "E4COMPLETE"},
    {dbase::e4data_name, "E4DATA_NAME"},
    {dbase::e4num_parms, "E4NUM_PARMS"},
    {dbase::e4overflow, "E4OVERFLOW"},
    {dbase::e4right_missing, "E4RIGHT_MISSING"},
    {dbase::e4type_sub, "E4TYPE_SUB"},
    {dbase::e4unrec_function, "E4UNREC_FUNCTION"},
    {dbase::e4unrec_operator, "E4UNREC_OPERATOR"},
    {dbase::e4unrec_value, "E4UNREC_VALUE"},
    {dbase::e4unterminated, "E4UNTERMINATED"},
    {dbase::e4info, "E4INFO"},
    {dbase::e4memory, "E4MEMORY"},
    {dbase::e4parm, "E4PARM"},
    {dbase::e4result, "E4RESULT"},
};

constexpr size_t kBufferSize = 256;
// Bounds the text so far plus the next one, without the joining blank: 254 characters, the blank
// and the terminator fill the 256 bytes exactly.
constexpr size_t kAppendLimit = 254;

int32_t g_last_error = 0;
bool g_domain_present = false;
char g_buffer[kBufferSize] = "";

// The engine's catalogue domain is loaded at the first error that needs it; a load that fails
// is tried again at the next error.
void ensure_domain() {
    if (g_domain_present) return;
    const char* key = "E4OPEN";
    // Pointers are compared here, not texts: getting the same pointer back counts as "no such
    // text", so the load is skipped when the texts are already present.
    g_domain_present = msg_text(key) != key || msg_load_domain("cbase45") >= 0;
}

const char* key_of(int code) {
    for (const CodeKey& ck : kCodeKeys)
        if (ck.code == code) return ck.key;
    return nullptr;
}

// Steps shared by both hooks: the message of the code and the texts, printed with a line end.
void print_message(int code, const char* const* texts) {
    // Emptied first, so a code without a key shows only its texts and not the message before it.
    g_buffer[0] = '\0';
    if (const char* key = key_of(code))
        format_checked(g_buffer, sizeof g_buffer, msg_text("CB4_DBERR"), "ds", code,
                       msg_text(key));
    // The list ends at a null pointer and may itself be null. The first text that does not fit
    // ends the loop, so later, shorter ones are dropped too.
    for (; texts && *texts; ++texts) {
        const size_t length = std::strlen(g_buffer);
        if (std::strlen(*texts) + length > kAppendLimit) break;
        g_buffer[length] = ' ';
        std::strcpy(g_buffer + length + 1, *texts);
    }
    std::fprintf(stderr, "%s\n", g_buffer);
    std::fflush(stderr);
}

}  // namespace

int cfg_engine_error_hook(dbase::Code4*, int code, const char* const* texts) {
    ensure_domain();
    // A warning is shown but is no error that a later failure would report as its cause.
    if (code < 0) g_last_error = code;
    print_message(code, texts);
    return code;
}

int cfg_engine_severe_hook(int code, const char* const* texts) {
    ensure_domain();
    // Kept whatever its sign, unlike in the other hook.
    g_last_error = code;
    // Written straight to the stream, so cfg_engine_error_text does not contain this prefix.
    std::fputs(msg_text("CB4_SEVERR"), stderr);
    print_message(code, texts);
    return code;
}

int32_t cfg_engine_last_error() { return g_last_error; }

void cfg_engine_clear_error() { g_last_error = 0; }

const char* cfg_engine_error_text() { return g_buffer; }
