// Reading an .ac file: the loop over its lines and the lines outside tables.
#include "acfile/ac_parse.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "acfile/ac_lines.h"
#include "acfile/ac_reader.h"
#include "model/acdef.h"
#include "model/model_alloc.h"
#include "acfile/define_table.h"
#include "msg_catalogue.h"
#include "table/msgbox.h"
#include "model/object_widths.h"
#include "path.h"

namespace {

// Borrowed from the caller of ac_read_file and not freed here.
const char* g_install_dir = nullptr;  // the installation directory in force, during a reading

// Column and display type words pass too, since their codes are also above 0 and below ACT_STRING;
// line() turns them away later through is_table_line.
bool is_keyword(int32_t token) { return token > 0 && token < ACT_STRING; }

// Keywords that begin a line inside a table.
bool is_table_line(int32_t token) {
    // Keep this list equal to the cases of ac_table_line: a keyword missing here never gets there,
    // and one without a case there ends in its "FIELD/END" report.
    switch (token) {
        case KW_EDIT: case KW_ID: case KW_FIELD: case KW_ROWID: case KW_TYPE:
        case KW_DESCRIPTION: case KW_DEFAULT: case KW_SELECT: case KW_SEQ: case KW_INDEX:
        case KW_DOMAIN: case KW_PANEL: case KW_VALIDATE: case KW_DELETE: case KW_TAGEDIT:
        case KW_DIALOG: case KW_CTRLFLD: case KW_END:
            return true;
        default:
            return false;
    }
}

// "<catalogue text of key> - <name>" as a report of the reader.
void report_missing(const char* key, const char* name) {
    acr_error((std::string(msg_text(key)) + " - " + name).c_str());
}

// task <task>, <title> [gtitle <text>, <text>]
int32_t task_line(QVCFG_ACDEF* def) {
    AcText task = ac_text(), title = ac_text(), raw_title = ac_text();
    AcText first = ac_text(), second = ac_text(), raw_second = ac_text();
    if (ac_string_comma(task) != 0 || ac_string(title, &raw_title) != 0) return -1;
    // The gtitle clause is optional, so one token is read ahead. Any other token begins the next
    // line and goes back for parse_lines to read; the three gtitle texts are then passed as null.
    const int32_t token = acr_next();
    if (token == KW_GTITLE) {
        if (ac_string_comma(first) != 0 || ac_string(second, &raw_second) != 0) return -1;
    } else {
        acr_push_back(token);
    }
    ModelFault fault;
    // ac_made takes the fault by reference, so it sees what the model call in its first argument
    // has filled in. The same pattern is used for the other model calls.
    return ac_made(acdef_set_task(def, task.get(), title.get(), raw_title.get(), first.get(),
                                  second.get(), raw_second.get(), &fault),
                   fault);
}

int32_t xlates_line(QVCFG_ACDEF* def) {
    AcText domain = ac_text();
    if (ac_string(domain) != 0) return -1;
    // Loading starts from the tree already in force, which is null before the first xlates line.
    // Texts are translated at the moment they are read, so a braced key that stands above this
    // line is not looked up in the new tree.
    MSG_TREE* tree = acr_translations();
    if (msg_load_file(&tree, domain.get(), nullptr) < 0) {
        report_missing("acm_noxlates", domain.get());
        return -1;
    }
    acr_set_translations(tree);
    ModelFault fault;
    return ac_made(acdef_set_xlates(def, domain.get(), &fault), fault);
}

int32_t defines_line() {
    AcText name = ac_text();
    if (ac_string(name) != 0) return -1;
    // Without a directory in force and without QORV there is nothing to search, and the name is
    // reported as missing like a file that was not found.
    const char* dirs = g_install_dir ? g_install_dir : std::getenv("QORV");
    PATHREC* found = dirs ? path_search(dirs, name.get()) : nullptr;
    char* path = found ? path_to_string(found, nullptr, 0) : nullptr;
    path_free(found);
    if (!path) {
        report_missing("nodefines", name.get());
        return -1;
    }
    define_file_read(path);  // its faults are its own reports; the reading goes on
    std::free(path);
    return 0;
}

int32_t guid_line(QVCFG_ACDEF* def) {
    AcText guid = ac_text();
    if (ac_string(guid) != 0) return -1;
    ModelFault fault;
    return ac_made(acdef_set_guid(def, guid.get(), &fault), fault);
}

// Makes the new table the current one before its name, spec and title are read. From then on table
// lines are accepted and a second ct is refused until end.
int32_t ct_line(QVCFG_ACDEF* def, QVCFG_CDB** current) {
    QVCFG_CDB* cdb = cdb_new(def);
    if (!cdb) {
        cfg_msg_fatal_nomem("ct");
        return -1;
    }
    *current = cdb;
    AcText name = ac_text(), spec = ac_text(), title = ac_text();
    if (ac_string_comma(name) != 0 || ac_string_comma(spec) != 0 || ac_string(title) != 0)
        return -1;
    ModelFault fault;
    return ac_made(cdb_begin(cdb, name.get(), spec.get(), title.get(), &fault), fault);
}

// One line, after its keyword; 0, or -1 after its report.
int32_t line(int32_t token, QVCFG_ACDEF* def, QVCFG_CDB** current, bool* rowid_omitted) {
    // A quoted text, a number, a punctuation mark or an unknown word cannot begin a line.
    if (!is_keyword(token)) {
        acr_expected("FIELD/END");
        return -1;
    }
    switch (token) {
        case KW_TASK: return task_line(def);
        // Only notes the flag, inside or outside a table; a later rowid line and the end line
        // receive it through ac_table_line.
        case KW_NOROWID: *rowid_omitted = true; return 0;
        case KW_DEFINES:
            // Definitions, translations, the guid and a new table are accepted only between
            // tables, which is why these cases test for an open one first.
            if (*current) {
                acr_error_key("definesinct");
                return -1;
            }
            return defines_line();
        case KW_XLATES:
            if (*current) {
                acr_error_key("xlatesinct");
                return -1;
            }
            return xlates_line(def);
        case KW_GUID:
            if (*current) {
                acr_expected("FIELD/END");
                return -1;
            }
            return guid_line(def);
        case KW_CT:
            if (*current) {
                acr_expected("END");
                return -1;
            }
            return ct_line(def, current);
        default: break;
    }
    if (!is_table_line(token)) {
        acr_expected("FIELD/END");
        return -1;
    }
    if (!*current) {
        acr_error_key("noctbegin");
        return -1;
    }
    if (ac_table_line(token, *current, rowid_omitted) != 0) return -1;
    // Closed only after the end line has succeeded; a table line that follows without a new ct
    // gets the "noctbegin" report.
    if (token == KW_END) *current = nullptr;
    return 0;
}

int32_t parse_lines(QVCFG_ACDEF* def) {
    QVCFG_CDB* current = nullptr;
    bool rowid_omitted = false;
    for (;;) {
        const int32_t token = acr_next();
        if (token == ACT_EOF) {
            // Relations are linked at the end of the file, when the tables of all its lines are in
            // def.
            acdef_link_relations(def);
            // ac_parse cleared the task before reading, so a task found here comes from this file
            // and not from an earlier reading.
            if (def->task) return 0;
            acr_expected("TASK");
            return -1;
        }
        if (line(token, def, &current, &rowid_omitted) != 0) return -1;
    }
}

}  // namespace

const char* ac_install_dir_in_force() { return g_install_dir; }

int32_t ac_parse(const char* path, QVCFG_ACDEF* def) {
    if (!def) return -1;
    // The keyword table stays in force when a file is closed, so it is set again for each .ac file
    // in case another reader put its own there.
    acr_set_keywords(kAcKeywords, kAcKeywordCount);
    // Nothing in def has been touched yet, so a file that cannot be opened leaves it as it was.
    if (acr_open(path) != 0) return -1;
    // The task and title of before come back when the file fails; the file name and the map
    // entry stay in every case, since the table map finds the definition by them.
    char* task = def->task;
    char* title = def->title;
    QVCFG_GTITLE* gtitle = def->gtitle;
    // Detached so that parse_lines can tell whether this file sets them, and so that acdef_free in
    // the failure branch does not free the values about to be put back.
    def->task = def->title = nullptr;
    def->gtitle = nullptr;
    int32_t result;
    try {
        result = parse_lines(def);
    } catch (const std::bad_alloc&) {
        cfg_msg_fatal_nomem("string");
        result = -1;
    }
    if (result != 0) {
        char* file_name = def->file_name;
        QVCFG_AC* map_entry = def->map_entry;
        // Taken out of def first, because acdef_free would otherwise free the name that is put
        // back two lines later.
        def->file_name = nullptr;
        acdef_free(def);
        def->file_name = file_name;
        def->map_entry = map_entry;
        def->task = task;
        def->title = title;
        // The old group title is not put back: it is freed after a failure as well as after a
        // success, when the new one replaces it.
        gtitle_free(gtitle);
    } else {
        std::free(task);
        std::free(title);
        gtitle_free(gtitle);
        object_widths_capture(def);
    }
    // Reached by both outcomes; it also frees the translation tree that the xlates lines loaded.
    acr_close();
    return result;
}

int32_t ac_read_file(const char* install_dir, const char* file_name, QVCFG_ACDEF* def) {
    if (!def || !file_name) return -1;
    // The name is set before the search and stays in def even when the answer is -2.
    if (!def->file_name) {
        def->file_name = strdup(file_name);
        if (!def->file_name) return -1;
    }
    const std::string relative = std::string("ac/") + file_name;
    // The limit includes the "ac/" prefix, so a file name may have 125 characters; with 126 the
    // path has 129 and is refused.
    if (relative.size() > 128) return -2;  // longer names are refused, never cut
    PATHREC* found = path_search(install_dir, relative.c_str());
    char* path = found ? path_to_string(found, nullptr, 0) : nullptr;
    path_free(found);
    if (!path) return -2;
    // Saved and put back, not set to null, so that a reading started during another one returns
    // the outer directory to force.
    const char* before = g_install_dir;
    g_install_dir = install_dir;
    const int32_t result = ac_parse(path, def);
    g_install_dir = before;
    std::free(path);
    return result;
}
