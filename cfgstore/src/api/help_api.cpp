// The help family of the API: the help topics of a table's columns and of the table itself.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "help/help_index.h"
#include "model/model.h"
#include "msg_catalogue.h"
#include "qvcfg.h"
#include "session/cdb_session.h"
#include "table/msgbox.h"

namespace {

constexpr size_t kTitleSize = 127;

// Looks the topic up in a freshly loaded index and answers the title, the separator and the
// text in the caller's buffer.
int32_t help_answer(QVCFG_CDB* cdb, const char* key, const char* separator, char* buffer, int32_t length) {
    const QVCFG_SESS* sess = cdb_session(cdb);
    if (buffer == nullptr || key == nullptr || cdb->name == nullptr || sess == nullptr) return QVCFG_E_INVARG;
    try {
        HelpIndex* index = help_load(sess->install_dir);
        if (index == nullptr) return QVCFG_E_NOTFOUND;
        std::string title;
        const std::optional<std::string> text = help_lookup(index, cdb->name, key, &title, kTitleSize);
        help_free(index);
        if (!text) return QVCFG_E_NOTFOUND;
        const std::string answer = title + separator + *text;
        const size_t needed = answer.size() + 1;
        if (length > 0) {
            const size_t n = std::min(answer.size(), static_cast<size_t>(length) - 1);
            std::memcpy(buffer, answer.data(), n);
            buffer[n] = '\0';
        }
        if (length > 0 && static_cast<size_t>(length) >= needed) return QVCFG_E_GOOD;
        return needed <= INT32_MAX ? static_cast<int32_t>(needed) : INT32_MAX;
    } catch (const std::bad_alloc&) {
        cfg_msg_error(msg_text("nomem"));
        return QVCFG_E_NOTFOUND;
    }
}

}  // namespace

extern "C" {

QVCFG_API int32_t qvCfgCDB_help_fld(QVCFG_CDB* cdb, QVCFG_FLD* fld, char* buffer, int32_t length) {
    if (cdb == nullptr || fld == nullptr) return QVCFG_E_INVARG;
    return help_answer(cdb, fld->name, "\n", buffer, length);
}

QVCFG_API int32_t qvCfgCDB_help_table(QVCFG_CDB* cdb, char* buffer, int32_t length) {
    if (cdb == nullptr) return QVCFG_E_INVARG;
    return help_answer(cdb, HELP_TABLE_KEY, "", buffer, length);
}

}  // extern "C"
