// Performing a tag edit transaction: the checks, the check phase and the update phase over
// every referencing table and program, then the cross references and the object rows.
#include <string>

#include "model/model.h"
#include "msg_catalogue.h"
#include "session/lock_registry.h"
#include "tags/tag_records.h"
#include "tags/tgedit.h"
#include "tags/tgedit_check.h"
#include "tags/tgedit_files.h"
#include "tags/tgedit_intent.h"
#include "tags/tgedit_messages.h"
#include "tags/tgedit_record.h"
#include "tags/tgedit_steps.h"

namespace {

// Tables of these kinds are edited by the library itself; it lets their program see them too.
bool library_edits(const QVCFG_CDB* table) {
    return table->kind == CDB_KIND_TABLE || table->kind == CDB_KIND_NOEDIT || table->kind == CDB_KIND_LIST;
}

// One phase over every table and program; 0, or -1 after the boxes of its messages.
int32_t run_phase(QVCFG_TGEDIT* edit, bool update) {
    bool failed = false;
    for (TgeditTask& task : edit->tasks)
        for (TgeditTable& table : task.tables)
            if (library_edits(table.table) && tgedit_edit_table(edit, table, update) != 0) failed = true;
    for (TgeditTask& task : edit->tasks)
        if (!task.program.empty() && tgedit_program_step(edit, task, update) != 0) failed = true;
    tgedit_close_messages(edit);
    // The update phase shows its messages only when something failed; the next transaction
    // removes the file.
    if (update && !failed) return 0;
    const int32_t messages = tgedit_msg_show(edit->session->app_dir, TGEDIT_MESSAGES_NAME);
    if (!failed && messages == 0) return 0;
    if (!failed && messages > 0)
        return tgedit_box(msg_text("tg_ignwarn"), msg_text("tg_ewarn"), TGEDIT_BOX_OKCANCEL) != 0 ? -1 : 0;
    tgedit_box(msg_text(update ? "e_rencommit" : "tg_abort"), msg_text("tg_errors"), TGEDIT_BOX_OK);
    return -1;
}

// Records how far a rename came, for the session that completes it should this process die.
bool record_phase(const QVCFG_TGEDIT* edit, TgeditPhase phase) {
    return tgedit_intent_write(edit->session->app_dir, {edit->old_tag.name, edit->new_tag.name, phase});
}

// The record before the first write; false after a box when it cannot be written.
bool record_start(const QVCFG_TGEDIT* edit) {
    if (record_phase(edit, edit->rows_renamed ? TgeditPhase::xrefs : TgeditPhase::update)) return true;
    tgedit_box(tgedit_intent_path(edit->session->app_dir).c_str(), msg_text("e_tgefio"), TGEDIT_BOX_OK);
    return false;
}

void remove_program_files(QVCFG_TGEDIT* edit) {
    for (TgeditTask& task : edit->tasks) {
        if (task.program.empty() || !task.input_written) continue;
        tgedit_file_remove(edit->session->app_dir, task.program.c_str(), TGEF_KIND_INPUT);
        tgedit_file_remove(edit->session->app_dir, task.program.c_str(), TGEF_KIND_WORK);
    }
}

}  // namespace

int32_t tgedit_run(QVCFG_TGEDIT* edit, const QVCFG_TAG* new_tag, uint32_t mask) {
    if (edit == nullptr || new_tag == nullptr) return -1;
    if (mask == 0) return 0;
    if (cmlock_query() != 1) {
        tgedit_box_error(msg_text("e_nolock"));
        return -1;
    }
    edit->new_tag = *new_tag;
    edit->change_mask = mask;
    if (tgedit_check_change(edit) != 0) return -1;
    if (tgedit_file_remove(edit->session->app_dir, TGEDIT_MESSAGES_NAME, TGEF_KIND_MESSAGES) != 0) return -1;
    int32_t result = 0;
    // Only a rename leaves rows that no tag names: its record lives from its first write on.
    const bool rename = (mask & TAG_CHG_NAME) != 0;
    const bool rows = (mask & TAG_CHG_REFERENCES) != 0 && !edit->rows_renamed;
    if (rows && run_phase(edit, false) != 0) {
        result = -1;
    } else if (rename && !record_start(edit)) {
        result = -1;
    } else {
        bool failed = rows && run_phase(edit, true) != 0;
        // A later phase that cannot be recorded leaves the record of an earlier one: the
        // completion then does a little more again.
        if (rename) {
            record_phase(edit, TgeditPhase::xrefs);
            if (tgedit_rename_xrefs(edit) != 0) failed = true;
            record_phase(edit, TgeditPhase::tags);
        }
        if (tgedit_update_tags(edit) != 0) failed = true;
        if (rename) tgedit_intent_remove(edit->session->app_dir);
        if (failed) {
            tgedit_box_error(msg_text("e_rencommit"));
            result = -1;
        }
    }
    remove_program_files(edit);
    return result;
}
