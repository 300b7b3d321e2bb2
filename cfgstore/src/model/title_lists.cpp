// The title lists of an installation: ac/ttitles, ac/titles, ac/thidden and ac/textern name
// the .ac files of the ACs, one a line.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/acdef.h"
#include "model/acmap.h"
#include "model/title_xlt.h"
#include "msg_catalogue.h"
#include "path.h"
#include "qvfs/fs.h"
#include "table/msgbox.h"

namespace {

constexpr const char* kLists[] = {"ttitles", "titles", "thidden", "textern"};
// A line keeps at most 511 characters; the rest of a longer line is skipped.
constexpr size_t kLineSize = 512;

std::FILE* open_list(const char* install_dir, const char* name) {
    char path[128];
    std::string native;
    const std::string relative = std::string("ac/") + name;
    if (!path_stowmap(path, install_dir, relative.c_str()) || !qvfs::to_native(path, native))
        return nullptr;
    return std::fopen(native.c_str(), "rb");
}

// Links a definition for each file name of the list that the map lacks; false when a link
// failed, which ends the list.
bool read_list(QVCFG_ACMAP* map, std::FILE* file) {
    char line[kLineSize];
    bool ended = true;
    while (qvfs::read_line(file, line, sizeof line, &ended)) {
        const std::string text = line;
        while (!ended && qvfs::read_line(file, line, sizeof line, &ended)) {
        }
        const std::string word = text.substr(0, text.find_first_of(" \t\r\n\f\v"));
        if (word.empty() || word[0] == '*' || acmap_find(map, word.c_str())) continue;
        QVCFG_ACDEF* def = acdef_new(word.c_str());
        if (!def) return false;
        if (!acmap_link(map, def, 1)) {
            acdef_free(def);
            std::free(def);
            return false;
        }
    }
    return true;
}

}  // namespace

int32_t acmap_read_title_lists(QVCFG_ACMAP* map, const char* install_dir) {
    return acmap_guarded([&]() -> int32_t {
        if (!map || !install_dir) return -1;
        int32_t result = 0;
        for (const char* name : kLists) {
            std::FILE* file = open_list(install_dir, name);
            if (!file) {
                cfg_msgbox(msg_text("acm_nottl"), msg_text("acm_etitle"), CFG_STYLE_ERROR);
                result = -1;
                continue;
            }
            if (!read_list(map, file)) result = -1;
            std::fclose(file);
        }
        return result;
    });
}
