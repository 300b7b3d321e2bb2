// The library's own edit of a referencing table in a tag edit: every referencing row must
// still hold what its cross reference says, and the update phase writes the new reference.
#include <cstring>
#include <string>

#include "dbase/dbase.h"
#include "format_checked.h"
#include "model/model.h"
#include "model/model_text.h"
#include "msg_catalogue.h"
#include "table/table_layer.h"
#include "tags/tag_records.h"
#include "tags/tag_text.h"
#include "tags/tgedit_record.h"
#include "tags/tgedit_steps.h"

namespace {

std::string formatted(const char* key, const char* kinds, const char* a, const char* b, const char* c = "",
                      const char* d = "") {
    char text[1024];
    if (format_checked(text, sizeof text, msg_text(key), kinds, a, b, c, d) < 0) return msg_text(key);
    return text;
}

// Opens the table for the step, or keeps the place of a table that is open already.
class TableStep {
public:
    TableStep(QVCFG_CDB* table, const char* app_dir) : table_(table), was_open_(table->dbfile != nullptr) {
        if (was_open_) {
            recno_ = dbase::d4recno(table->dbfile->data);
            on_row_ = cdb_off_row(table) == 0;
            opened_ = true;
        } else {
            opened_ = cdb_open(app_dir, table, 0) == 0;
        }
    }
    ~TableStep() {
        if (!opened_) return;
        if (!was_open_) {
            cdb_close(table_);
            return;
        }
        // The caller's row comes back into its buffers.
        if (on_row_ && dbase::d4go(table_->dbfile->data, recno_) == 0) {
            table_->dbfile->position = 0;
            cdb_read_row(table_);
        }
    }
    TableStep(const TableStep&) = delete;
    TableStep& operator=(const TableStep&) = delete;
    bool opened() const { return opened_; }

private:
    QVCFG_CDB* table_;
    bool was_open_;
    bool opened_ = false;
    bool on_row_ = false;
    int32_t recno_ = 0;
};

// The reference to the new tag that replaces the item's; false when it cannot be built.
bool rebuilt_reference(const QVCFG_TGEDIT* edit, const TgeditItem& item, std::string& rebuilt) {
    rebuilt.assign(static_cast<size_t>(item.column->width) + 1, '\0');
    if (tagref_rebuild(&edit->new_tag, item.xref.name, item.xref.dimen, item.member, rebuilt.data(),
                       item.column->width + 1) != 0)
        return false;
    rebuilt.resize(std::strlen(rebuilt.c_str()));
    return true;
}

// Checks one referencing row and, in the update phase, writes the new reference; 0 or -1.
int32_t edit_item(QVCFG_TGEDIT* edit, QVCFG_CDB* table, TgeditItem& item, bool update) {
    const QVCFG_XREF& xref = item.xref;
    QVCFG_FLD* column = item.column;
    if (cdb_goto_recno(table, xref.recid) != 0 || cdb_read_field(table, column) != 0) {
        tgedit_table_message(edit, table);
        return -1;
    }
    const std::string value = text_trimmed_right(column->value);
    char name[33];
    char subscripts[17];
    tagref_split(value.c_str(), name, subscripts);
    if (std::string(name) != xref.name || std::string(subscripts) != xref.dimen) {
        // The rename that died part way had written this row already.
        std::string rebuilt;
        if (edit->resuming && rebuilt_reference(edit, item, rebuilt) && rebuilt == value) return 0;
        tgedit_message(edit, msg_text("CDBTGEDIT"),
                       formatted("xrefdiff", "ssss", xref.name, xref.dimen, xref.ctname, xref.recid));
        return -1;
    }
    if (!update || (edit->change_mask & TAG_CHG_REFERENCES) == 0) return 0;
    std::string rebuilt;
    if (!rebuilt_reference(edit, item, rebuilt)) {
        tgedit_message(edit, msg_text("CDBTGEDIT"), formatted("e_altref", "ss", xref.name, edit->new_tag.name));
        return -1;
    }
    std::memcpy(column->value, rebuilt.c_str(), rebuilt.size() + 1);
    if (cdb_write_field(table, column) != 0) {
        tgedit_table_message(edit, table);
        return -1;
    }
    return 0;
}

}  // namespace

int32_t tgedit_edit_table(QVCFG_TGEDIT* edit, TgeditTable& entry, bool update) {
    QVCFG_CDB* table = entry.table;
    TableStep step(table, edit->session->app_dir);
    if (!step.opened() || cdb_lock_table(table) != 0) {
        tgedit_table_message(edit, table);
        return -1;
    }
    bool failed = false;
    for (TgeditItem& item : entry.items)
        if (edit_item(edit, table, item, update) != 0) failed = true;
    // A step with a failed item ends without flushing what it holds.
    const int32_t ended = failed ? cdb_unlock_table(table) : cdb_flush_unlock(table);
    if (ended != 0 && !failed) {
        tgedit_table_message(edit, table);
        failed = true;
    }
    return failed ? -1 : 0;
}
