// Reading and writing build-identification files, their full paths, the process-wide status
// with its error-text buffer, and the catalogue texts of the domain "build_id".
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "build_id_internal.h"
#include "format.h"
#include "format_checked.h"
#include "language.h"
#include "msg_catalogue.h"
#include "path.h"
#include "path_internal.h"
#include "qvfs/fs.h"
#include "str_helpers.h"

namespace {

constexpr int32_t kPathSize = 128;  // the full path of a marker file, terminator included
constexpr size_t kLineSize = 80;    // a line is read at most 79 characters long
constexpr const char* kDefaultInstall = "/qorv";
constexpr const char* kMarkerName = "qvbuild.id";

int32_t g_status = BID_S_GOOD;
char* g_error_buffer = nullptr;
int32_t g_error_size = 0;

// The language whose texts are loaded, and whether a load is due (2 at start, 1 due, 0 done).
char g_language[13] = "";
int32_t g_load_state = 2;

// Writes the catalogue text of the status, filled with the path and the line, into the
// program's error buffer when it has set one.
void report(int32_t status, const char* path, const char* line = "") {
    build_id::set_status(status);
    if (g_error_buffer == nullptr || g_error_size <= 0) return;
    static const char* const kKeys[] = {"",           "BID_NOMEMORY", "BID_NOFILE", "BID_READERR",
                                        "BID_PRSERR", "BID_WRITEERR", "BID_CREFILE"};
    if (status <= 0 || status > 6) return;
    const char* format = msg_text(kKeys[status]);
    if (format_checked(g_error_buffer, static_cast<size_t>(g_error_size), format, "ss",
                       path != nullptr ? path : "", line) < 0)
        g_error_buffer[0] = '\0';
}

bool absolute_name(const char* name) {
    if ((name[0] == '\\' && name[1] == '\\') || (name[0] == '/' && name[1] == '/')) return true;
    return name[0] != '\0' && name[1] == ':' && (name[2] == '/' || name[2] == '\\');
}

bool copy_out(const std::string& text, char* out, int32_t size) {
    if (static_cast<int32_t>(text.size()) >= size) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// The record of a name that is not absolute: the directory's qvbuild.id when the name is an
// existing directory, else the name with ".id" added when it has no extension.
qvpath::Rec name_record(const char* name) {
    std::string text = name;
    // On Linux the directory part of a native absolute path names its own directory only in
    // its own case, so only names that are not rooted there are lower-cased.
    if (text[0] != '/') str_lower(text.data());
    qvpath::Rec rec(path_parse(nullptr, text.c_str()));
    if (!rec) return nullptr;
    if (path_status(rec.get()) == 1) {
        rec.reset(path_parse(nullptr, (text + "/" + kMarkerName).c_str()));
    } else if (std::strchr(rec->file, '.') == nullptr && rec->file[0] != '\0') {
        if (path_set_ext(rec.get(), "id") != 0) return nullptr;
    }
    return rec;
}

// The full path in Windows form; false when it cannot be made (status 1 for no memory).
bool full_path(const char* name, char* out, int32_t size) {
    if (out == nullptr || size <= 0) return false;
    out[0] = '\0';
    if (name != nullptr && absolute_name(name)) return copy_out(name, out, std::min(size, kPathSize));
    build_id_load_texts();
    char install[512];
    const char* qorv = env_get("QORV", install, sizeof install);
    if (qorv == nullptr || qorv[0] == '\0') qorv = kDefaultInstall;
    qvpath::Rec base(path_set_dir(nullptr, qorv));
    if (!base) {
        build_id::set_status(BID_S_NOMEMORY);
        return false;
    }
    qvpath::Rec rec;
    if (name == nullptr || name[0] == '\0') {
        qvpath::Rec found(path_search(nullptr, kMarkerName));
        if (found) {
            if (path_set_file(found.get(), kMarkerName) != 0) return false;
            return path_to_string(found.get(), out, size) != nullptr;
        }
        rec.reset(path_parse(nullptr, kMarkerName));
    } else {
        rec = name_record(name);
    }
    if (!rec) {
        build_id::set_status(BID_S_NOMEMORY);
        return false;
    }
    if (path_merge(base.get(), rec.get()) == nullptr) return false;
    return path_to_string(base.get(), out, size) != nullptr;
}

void trim_right(char* line) {
    size_t n = std::strlen(line);
    while (n > 0 && std::isspace(static_cast<unsigned char>(line[n - 1]))) line[--n] = '\0';
}

// Applies one key line; false for a parse error.
bool apply_line(BUILD_ID* id, const char* line) {
    const char* space = std::strchr(line, ' ');
    if (space == nullptr) return false;
    const char* value = space + 1;
    switch (std::toupper(static_cast<unsigned char>(line[0]))) {
    case 'B': build_id_parse_type(id, value); return true;
    case 'C': build_id_parse_cycle(id, value); return true;
    case 'O': build_id_set_os(id, value); return true;
    case 'P': build_id_set_product(id, value); return true;
    case 'R': build_id_parse_release(id, value); return true;
    case 'S': build_id_parse_stage(id, value); return true;
    case 'Y': build_id_set_years(id, value); return true;
    default: return false;
    }
}

// Reads the lines of an open file into id; the status.
int32_t read_lines(std::FILE* file, BUILD_ID* id, const char* path) {
    char line[kLineSize];
    bool ended = true;
    while (qvfs::read_line(file, line, sizeof line, &ended)) {
        // The rest of an over-long line is passed over, so that its tail is never taken for
        // a key line of its own.
        for (char rest[kLineSize]; !ended && qvfs::read_line(file, rest, sizeof rest, &ended);) {
        }
        trim_right(line);
        if (line[0] == '\0' || line[0] == '*') continue;
        if (!apply_line(id, line)) {
            report(BID_S_PARSE, path, line);
            return BID_S_PARSE;
        }
    }
    if (std::ferror(file)) {
        report(BID_S_READERR, path);
        return BID_S_READERR;
    }
    return BID_S_GOOD;
}

void append_line(std::string& out, const char* key, const char* value, bool last = false) {
    out += key;
    out.append(value, strnlen(value, 80));
    if (!last) out += "\r\n";
}

}  // namespace

namespace build_id {
void set_status(int32_t status) { g_status = status; }
}  // namespace build_id

extern "C" {

int32_t build_id_status(void) { return g_status; }

void build_id_set_error_buffer(char* buffer, int32_t size) {
    g_error_buffer = size > 0 ? buffer : nullptr;
    g_error_size = buffer != nullptr ? size : 0;
}

int32_t build_id_load_texts(void) {
    if (g_load_state == 2) {
        g_language[0] = '\0';
        g_load_state = 1;
    }
    const char* language = install_language();
    if (language == nullptr) language = "";
    if (std::strncmp(language, g_language, sizeof g_language - 1) != 0) {
        std::strncpy(g_language, language, sizeof g_language - 1);
        g_language[sizeof g_language - 1] = '\0';
        g_load_state = 1;
    }
    if (g_load_state == 1 && msg_load_domain("build_id") >= 0) g_load_state = 0;
    return g_load_state == 0 ? 0 : -1;
}

char* build_id_path(char* out, const char* name, int32_t size) {
    return full_path(name, out, size) ? out : nullptr;
}

BUILD_ID* build_id_read(BUILD_ID* id, const char* name) {
    build_id_load_texts();
    build_id::set_status(BID_S_GOOD);
    if (id != nullptr && !build_id::valid(id)) return nullptr;
    std::unique_ptr<BUILD_ID, void (*)(BUILD_ID*)> made(nullptr, build_id_free);
    if (id == nullptr) {
        made.reset(build_id_new());
        if (!made) {
            report(BID_S_NOMEMORY, "");
            return nullptr;
        }
        id = made.get();
    }
    char path[kPathSize];
    std::FILE* file = nullptr;
    if (full_path(name, path, sizeof path)) {
        qvpath::Rec rec(path_parse(nullptr, path));
        if (rec) file = path_fopen(rec.get(), "rb");
    }
    if (file == nullptr) {
        if (g_status == BID_S_GOOD) g_status = BID_S_NOFILE;
        report(g_status, path);
        return nullptr;
    }
    int32_t status = read_lines(file, id, path);
    std::fclose(file);
    if (status != BID_S_GOOD) return nullptr;
    made.release();
    return id;
}

int32_t build_id_write(const BUILD_ID* id, const char* name) {
    if (!build_id::valid(id)) return -1;
    build_id_load_texts();
    build_id::set_status(BID_S_GOOD);
    char path[kPathSize];
    std::string native;
    if (!full_path(name, path, sizeof path) || !qvfs::to_native(path, native)) {
        if (g_status == BID_S_GOOD) g_status = BID_S_CREATE;
        report(g_status, path);
        return g_status;
    }
    char release[32];
    char cycle[32];
    std::string text;
    append_line(text, "Product: ", id->product);
    append_line(text, "OS: ", id->os);
    append_line(text, "Stage: ", build_id::stage_key(id->stage));
    append_line(text, "Release: ", build_id_release_string(id, release, sizeof release));
    append_line(text, "Cycle: ", build_id_cycle_string(id, cycle, sizeof cycle));
    append_line(text, "Years_Copyright: ", id->years);
    append_line(text, "Build_Type: ", build_id::type_key(id->build_type), true);
    // The file cannot be created where its directory is missing or closed to writing; any other
    // failure is one of writing. Either way the old file stays as it was.
    const size_t slash = native.find_last_of('/');
    const qvfs::FileInfo dir = qvfs::file_info(slash == std::string::npos ? "." : native.substr(0, slash + 1));
    if (dir.kind != qvfs::Kind::directory || !dir.writable) {
        report(BID_S_CREATE, path);
        return BID_S_CREATE;
    }
    if (!qvfs::replace_file(native, text)) {
        report(BID_S_WRITE, path);
        return BID_S_WRITE;
    }
    return BID_S_GOOD;
}

}  // extern "C"
