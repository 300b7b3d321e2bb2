// The messages that the library writes during a tag edit, into the message file that the
// programs append to as well.
#include <string>

#include "model/model.h"
#include "msg_catalogue.h"
#include "table/table_errors.h"
#include "tags/tgedit_files.h"
#include "tags/tgedit_messages.h"
#include "tags/tgedit_record.h"
#include "tags/tgedit_steps.h"

namespace {

constexpr size_t kTableMessageMax = 199;

}  // namespace

void tgedit_message(QVCFG_TGEDIT* edit, const char* origin, const std::string& text) {
    std::string path;
    const bool named = tgedit_file_path(edit->session->app_dir, TGEDIT_MESSAGES_NAME, TGEF_KIND_MESSAGES, path) == 0;
    // A failed open leaves message_file null, so the next message tries to open the file again;
    // without a path no open is tried and the text goes straight to a box.
    if (edit->message_file == nullptr && named) edit->message_file = tgedit_msg_open(path);
    if (edit->message_file != nullptr && tgedit_msg_write(edit->message_file, origin, text.c_str()) == 0) return;
    // A failed open has already shown this box in tgedit_msg_open, so only a failed write shows it
    // here.
    if (edit->message_file != nullptr) tgedit_box_error_with(tgedit_text("tgef_create"), path.c_str());
    tgedit_box_error(text.c_str());
}

void tgedit_table_message(QVCFG_TGEDIT* edit, const QVCFG_CDB* table) {
    std::string text = std::string(cdb_error_text(table)) + " -- " + table->name;
    // The cut falls on the end, where the table name stands: an error text of 190 characters, the
    // separator's 4 and a name of 12 make 206, and the name loses its last 7.
    if (text.size() > kTableMessageMax) text.resize(kTableMessageMax);
    tgedit_message(edit, msg_text("CDBTGEDIT"), text);
}

void tgedit_close_messages(QVCFG_TGEDIT* edit) {
    if (edit->message_file == nullptr) return;
    std::fclose(edit->message_file);
    // Null lets the update phase open the file again for its own messages, and makes a second
    // close do nothing.
    edit->message_file = nullptr;
}
