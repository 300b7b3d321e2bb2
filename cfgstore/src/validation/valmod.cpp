// Loading a table's external validation module and finding its entries. The module is a
// shared library of the installation, never a path from the definition: only a bare name is
// looked for, and only in the installation's bin directory.
#include "validation/valmod.h"

#include <dlfcn.h>

#include <string>

#include "model/model.h"
#include "model/model_text.h"
#include "msg_catalogue.h"
#include "qvcfg_valmod.h"
#include "qvfs/fs.h"
#include "session/cdb_session.h"
#include "table/msgbox.h"

namespace {

constexpr int32_t kEntries = 5;

constexpr const char* kEntryNames[kEntries] = {
    QVCFG_VALMOD_VALIDATE_NAME, QVCFG_VALMOD_TEXT_NAME, QVCFG_VALMOD_ENTRY3_NAME,
    QVCFG_VALMOD_ENTRY4_NAME,   QVCFG_VALMOD_ENTRY5_NAME,
};

// Loads <installation>/bin/lib<module>.so by its full path, the name matched without regard
// to case; null when there is no such file or it does not load.
void* load_module(const QVCFG_CDB* table) {
    const QVCFG_SESS* sess = cdb_session(table);
    if (sess == nullptr || !text_is_bare_name(table->validate_module, "")) return nullptr;
    const std::string path =
        qvfs::resolve_case(std::string(sess->install_dir) + "/bin/lib" + table->validate_module + ".so");
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void show(const QVCFG_CDB* table, const char* caption_key) {
    cfg_msgbox(table->validate_module != nullptr ? table->validate_module : "", msg_text(caption_key),
               CFG_STYLE_QUESTION);
}

}  // namespace

int32_t valmod_entry(QVCFG_CDB* table, int32_t ordinal, void** entry) {
    if (table == nullptr || entry == nullptr || ordinal < 1 || ordinal > kEntries) return -1;
    if (table->valmod_handle == nullptr && table->validate_module != nullptr) {
        table->valmod_handle = load_module(table);
        if (table->valmod_handle == nullptr) {
            show(table, "noextmod");
            return -1;
        }
    }
    void*& cached = table->valmod_entries[ordinal - 1];
    if (cached == nullptr) {
        if (table->valmod_handle == nullptr) return -1;
        cached = dlsym(table->valmod_handle, kEntryNames[ordinal - 1]);
        if (cached == nullptr) {
            show(table, "noextmodaddr");
            return -1;
        }
    }
    *entry = cached;
    return 0;
}

bool valmod_loaded(const QVCFG_CDB* table) { return table->valmod_handle != nullptr; }
