// Writing ac/ac2ct.map back from the map, one block per AC in map order, and then the
// translation files of its titles.
#include <string>
#include <vector>

#include "model/acmap.h"
#include "model/model.h"
#include "model/title_xlt.h"
#include "msg_catalogue.h"
#include "path.h"
#include "qvfs/fs.h"
#include "table/msgbox.h"

namespace {

// What one block of the map holds.
struct MapBlock {
    const char* file = nullptr;
    const char* task = nullptr;
    const char* title = nullptr;
    const char* gtitle = nullptr;
    const char* guid = nullptr;
    std::vector<const char*> tables;
};

const char* either(const char* first, const char* second) { return first ? first : second; }

// The text between double quotes, with " and \ written as the escapes that the map reader
// decodes, so that every text reads back as it was.
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\\') out += '\\';
        out += *c;
    }
    return out + "\"";
}

// The block of an entry, or false when the entry is left out: its definition holds no tables
// and its file cannot be parsed.
bool block_of(QVCFG_AC* entry, const char* install_dir, MapBlock& block) {
    QVCFG_ACDEF* def = entry->definition;
    if (!def) {
        block.file = entry->file_name;
        block.task = entry->task;
        block.title = either(entry->raw_title, entry->title);
        block.gtitle = either(entry->raw_gtitle, entry->gtitle);
        block.guid = entry->guid;
        for (int32_t i = 0; i < entry->table_name_count; ++i)
            block.tables.push_back(entry->table_names[i]);
        return true;
    }
    if (!def->first_cdb && acmap_load(entry, install_dir) != 0) return false;
    block.file = def->file_name;
    block.task = def->task;
    block.title = either(def->raw_title, def->title);
    block.gtitle = either(def->raw_gtitle, def->gtitle ? def->gtitle->second : nullptr);
    block.guid = def->guid;
    for (const QVCFG_CDB* cdb = def->first_cdb; cdb; cdb = cdb->next) block.tables.push_back(cdb->name);
    return true;
}

void write_item(std::string& out, const char* keyword, const char* text) {
    if (text) out += std::string("\t") + keyword + " " + quoted(text) + "\r\n";
}

std::string map_text(QVCFG_ACMAP* map, const char* install_dir) {
    std::string out;
    for (QVCFG_AC* entry = map->first; entry; entry = entry->next) {
        MapBlock block;
        if (!block_of(entry, install_dir, block) || !block.file) continue;
        out += "AC " + quoted(block.file) + "\r\nBEGIN\r\n";
        write_item(out, "TASK", block.task);
        write_item(out, "TITLE", block.title);
        write_item(out, "GTITLE", block.gtitle);
        write_item(out, "GUID", block.guid);
        for (const char* table : block.tables) write_item(out, "CT", table);
        out += "END\r\n\r\n";
    }
    return out;
}

}  // namespace

int32_t acmap_write(QVCFG_ACMAP* map, const char* install_dir) {
    return acmap_guarded([&]() -> int32_t {
        if (!map || !install_dir) return -1;
        char path[128];
        std::string native;
        // The new map is complete in a file beside the old one before it replaces it, so a failed
        // write leaves the old map as it was.
        if (!path_stowmap(path, install_dir, "ac/ac2ct.map") || !qvfs::to_native(path, native) ||
            !qvfs::replace_file(native, map_text(map, install_dir))) {
            cfg_msgbox(msg_text("acm_write"), msg_text("acm_etitle"), CFG_STYLE_ERROR);
            return -1;
        }
        if (xlt_init(install_dir) != 0 || xlt_extend(map) != 0 || xlt_write() != 0) return -1;
        return 0;
    });
}
