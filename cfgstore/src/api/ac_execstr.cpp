// The command line of an AC whose first entry starts a program. The task tree reads its
// switches back (-E program, -A application directory, -F file, -S file spec), each value up
// to the next double quote; so a value that holds one, or a line longer than the buffer, is
// refused rather than handed out cut or broken.
#include <cstring>
#include <string>

#include "debug_log.h"
#include "model/acmap.h"
#include "model/model.h"
#include "qvcfg.h"
#include "session/session.h"

namespace {

constexpr size_t kExecMax = 255;
char exec_buffer[kExecMax + 1];

bool is_empty(const char* text) { return text == nullptr || *text == '\0'; }

bool has_quote(const char* text) { return text != nullptr && std::strchr(text, '"') != nullptr; }

// The last component of a program name: after the last '\', else '/', else ':'.
const char* last_component(const std::string& text) {
    for (char separator : {'\\', '/', ':'}) {
        const size_t at = text.rfind(separator);
        if (at != std::string::npos) return text.c_str() + at + 1;
    }
    return text.c_str();
}

// " -<letter>\"<value>\"".
void add_switch(std::string& line, char letter, const char* value) {
    line += " -";
    line += letter;
    line += '"';
    line += value;
    line += '"';
}

// The switches of an execute entry that follow its program.
bool add_execute_switches(std::string& line, const QVCFG_EXEC* exec, const char* app_dir,
                          const char* file_spec) {
    const char* file = exec->file != nullptr ? exec->file : "";
    const char* options = exec->options != nullptr ? exec->options : "";
    const bool with_dir = std::strchr(options, 'A') != nullptr;
    const bool with_spec = std::strstr(file, "%s") != nullptr && !is_empty(file_spec);
    if ((with_dir && has_quote(app_dir)) || has_quote(file) || (with_spec && has_quote(file_spec)))
        return false;
    for (const char* option = options; *option != '\0'; ++option) {
        if (*option == 'A') add_switch(line, 'A', app_dir);
    }
    if (*file != '\0') add_switch(line, 'F', file);
    if (with_spec) add_switch(line, 'S', file_spec);
    return true;
}

// The command line of the AC's first entry, or false when it has none or it is refused.
bool build_line(QVCFG_AC* ac, std::string& line) {
    if (cfg_ac_ensure_loaded(ac) != 0) return false;
    const QVCFG_CDB* first = ac->definition->first_cdb;
    if (first == nullptr || first->edit_arg == nullptr) return false;
    const QVCFG_EXEC* exec = first->kind == CDB_KIND_EXECUTE
                                 ? static_cast<const QVCFG_EXEC*>(first->edit_arg)
                                 : nullptr;
    if (exec != nullptr) {
        if (is_empty(exec->program)) return false;
        debug_log("In qvCfgAC_get_execstr, pgm=<%s>\n", exec->program);
        line = "-E\"";
        line += exec->program;
    } else if (first->kind == CDB_KIND_EXTERNAL) {
        line = static_cast<const char*>(first->edit_arg);
    } else {
        return false;
    }
    if (std::strchr(last_component(line), '.') == nullptr) line += ".exe";
    line += '"';
    if (exec != nullptr &&
        !add_execute_switches(line, exec, ac->session->app_dir, first->file_spec)) {
        return false;
    }
    return line.size() <= kExecMax;
}

}  // namespace

extern "C" {

QVCFG_API const char* qvCfgAC_get_execstr(QVCFG_AC* ac) {
    if (ac == nullptr) return nullptr;
    std::string line;
    try {
        if (!build_line(ac, line)) return nullptr;
    } catch (...) {
        return nullptr;  // memory ran out while the line was built
    }
    std::memcpy(exec_buffer, line.c_str(), line.size() + 1);
    debug_log("    args=<%s>\n", exec_buffer);
    return exec_buffer;
}

}  // extern "C"
