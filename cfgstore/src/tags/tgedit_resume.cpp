// Completing a rename that a dead process left part way: its record names the old and the new
// tag; the rename runs again from the old tag's cross references that remain, taking the rows
// that already name the new tag as done.
#include <cstring>
#include <chrono>
#include <string>
#include <thread>

#include "format_checked.h"
#include "msg_catalogue.h"
#include "session/lock_registry.h"
#include "table/msgbox.h"
#include "tags/tag_records.h"
#include "tags/tagdb.h"
#include "tags/tagdb_internal.h"
#include "tags/tgedit.h"
#include "tags/tgedit_intent.h"
#include "tags/tgedit_record.h"

namespace {

void say_completed(const TgeditIntent& intent) {
    char text[1024];
    const char* done = msg_text("tg_rendone");
    const bool formatted =
        format_checked(text, sizeof text, done, "ss", intent.old_name.c_str(), intent.new_name.c_str()) >= 0;
    cfg_msg_info(formatted ? text : done, msg_text("CDBTGEDIT"));
}

// 0 when the rename is complete now (its record removed), else -1 after the transaction's boxes.
int32_t complete(QVCFG_TGSESS& session, const TgeditIntent& intent) {
    // The object rows were written last: with the new tag in place of the old, only the record
    // was left. Neither to be had: it waits for a later opening.
    QVCFG_CDB* object = tagdb::bound().object;
    if (tagdb_find_tag(object, intent.old_name.c_str()) != 1) {
        if (tagdb_find_tag(object, intent.new_name.c_str()) != 1) return -1;
        tgedit_intent_remove(session.app_dir);
        return 0;
    }
    QVCFG_TGEDIT* edit = nullptr;
    if (tgedit_begin(&session, intent.old_name.c_str(), &edit) != 0) return -1;
    tgedit_take_over(edit, intent.new_name.c_str());
    QVCFG_TAG renamed = edit->old_tag;
    std::memset(renamed.name, 0, sizeof renamed.name);
    std::memcpy(renamed.name, intent.new_name.c_str(), intent.new_name.size());
    const int32_t rc = tgedit_run(edit, &renamed, TAG_CHG_NAME);
    tgedit_free(&edit);
    return rc;
}

// The registry held for a moment by another process's lock is asked again for a while, as
// writers do; a process inside a write keeps the record waiting.
int32_t begin_read_soon() {
    int32_t rc = cmlock_begin_read();
    for (int i = 0; i < 40 && rc == CMLOCK_E_EXCL; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        rc = cmlock_begin_read();
    }
    return rc;
}

}  // namespace

void tgedit_resume(QVCFG_TGSESS& session) {
    TgeditIntent intent;
    if (!tgedit_intent_read(session.app_dir, intent)) return;
    // A process that writes now keeps its rows: the next opening, or the rename asked again,
    // completes it then.
    if (begin_read_soon() != 0) return;
    const int32_t rc = complete(session, intent);
    cmlock_end_read();
    if (rc == 0) say_completed(intent);
}

void tgedit_take_over(QVCFG_TGEDIT* edit, const char* new_name) {
    TgeditIntent intent;
    if (!tgedit_intent_read(edit->session->app_dir, intent) || intent.old_name != edit->old_tag.name ||
        intent.new_name != new_name)
        return;
    edit->resuming = true;
    edit->rows_renamed = intent.phase != TgeditPhase::update;
}
