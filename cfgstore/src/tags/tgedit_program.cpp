// The program step of a tag edit: a task's tag-edit program gets the input file of its
// references and runs once per phase in the application directory, reporting through the
// shared message file and its exit code.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "msg_catalogue.h"
#include "sys_helpers.h"
#include "model/model.h"
#include "model/model_text.h"
#include "tags/tgedit_files.h"
#include "tags/tgedit_input.h"
#include "tags/tgedit_record.h"
#include "tags/tgedit_steps.h"

namespace {

constexpr size_t kProgramNameMax = 15;
constexpr size_t kCommandLineMax = 511;

// A program is named by configuration: only a bare name is taken, so that it can only be a
// program of the installation's bin directory.
bool bare_name(const std::string& name) {
    return name.size() <= kProgramNameMax && text_is_bare_name(name.c_str(), "");
}

std::string lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The argument vector of the program; the files are named as the library created them.
std::vector<std::string> arguments(const QVCFG_TGEDIT* edit, const std::string& name, bool update) {
    const std::string install = edit->session->install_dir;
    std::string bin = install;
    if (bin.empty() || bin.back() != '/') bin += '/';
    std::vector<std::string> argv = {
        bin + "bin/" + name,
        "-p" + install,
        "-a" + std::string(edit->session->app_dir),
        "-i" + name + ".tei",
        "-w" + name + ".tew",
        "-o" + std::string(TGEDIT_MESSAGES_NAME) + ".teo",
    };
    if (update) argv.push_back("-u");
    return argv;
}

// The command line of the vector as the messages show it: the directories in quotes.
std::string command_line(const std::vector<std::string>& argv) {
    std::string line = argv[0];
    for (size_t i = 1; i < argv.size(); ++i) line += i <= 2 ? " \"" + argv[i] + "\"" : " " + argv[i];
    return line;
}

void failed_start(QVCFG_TGEDIT* edit, const std::string& line) {
    tgedit_message(edit, msg_text("e_tgexec"), line);
}

// The input file of the task with every reference of its tables; 0, or -1 with no file left.
int32_t write_input(QVCFG_TGEDIT* edit, TgeditTask& task, const std::string& name) {
    std::string path;
    if (tgedit_file_path(edit->session->app_dir, name.c_str(), TGEF_KIND_INPUT, path) != 0) return -1;
    TGEF_HEADER* header = tgef_new(&edit->new_tag, &edit->old_tag);
    if (header == nullptr) return -1;
    header->change_mask = static_cast<uint16_t>(edit->change_mask & 0xFFFF);
    int32_t rc = tgef_create(header, path);
    for (const TgeditTable& table : task.tables) {
        for (const TgeditItem& item : table.items) {
            if (rc != 0) break;
            TGEF_ITEM out;
            out.xref = item.xref;
            out.table_id = table.table->id;
            out.resource_id = item.column != nullptr ? item.column->resource_id : -1;
            out.member = item.member;
            rc = tgef_write_item(header, out);
        }
    }
    if (rc == 0) rc = tgef_close(header);
    const bool created = header->path == path;
    tgef_free(header);
    if (rc != 0) {
        if (created) tgedit_file_delete(path);
        return -1;
    }
    task.input_written = true;
    return 0;
}

}  // namespace

int32_t tgedit_program_step(QVCFG_TGEDIT* edit, TgeditTask& task, bool update) {
    const std::string name = lower(task.program);
    if (!bare_name(task.program)) {
        failed_start(edit, task.program);
        return -1;
    }
    if (!update && write_input(edit, task, name) != 0) return -1;
    const std::vector<std::string> argv = arguments(edit, name, update);
    const std::string line = command_line(argv);
    // A line longer than the programs take is never cut: the program does not start.
    if (line.size() > kCommandLineMax) {
        failed_start(edit, line);
        return -1;
    }
    std::vector<const char*> vector;
    for (const std::string& argument : argv) vector.push_back(argument.c_str());
    vector.push_back(nullptr);
    if (edit->message_file != nullptr) std::fflush(edit->message_file);
    const int32_t code = run_argv(vector.data(), edit->session->app_dir);
    if (code == 0) return 0;
    if (code == 1 && tgedit_file_missing(edit->session->app_dir, TGEDIT_MESSAGES_NAME, TGEF_KIND_MESSAGES) == 0)
        return -1;
    failed_start(edit, line);
    return -1;
}
