// Path record life and the operations that change one part of a record.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "path.h"
#include "path_internal.h"

namespace {

// Creates, copies and frees path records and edits them one part at a time. The setters build the
// new value in a string and check that it fits before they store it, so a refused value leaves the
// field alone. Edits that change the path itself also set the status to -1, because an earlier
// answer no longer describes it. A scan belongs to a single record: it is closed when the record
// is freed and is not handed on to copies.
constexpr size_t kMaxExpandedDir = 255;

// Expands a text and stores it in a field; -1 (field unchanged) when it does not fit.
template <size_t N>
int32_t set_expanded(PATHREC* rec, char (&field)[N], const char* text) {
    if (!qvpath::valid(rec) || text == nullptr) return -1;
    std::string value;
    // The limit N - 1 leaves room for the terminator.
    if (!qvpath::expand(text, value, N - 1) || !qvpath::put(field, value)) return -1;
    rec->status = -1;
    return 0;
}

// The name with its extension replaced; see name_set_ext.
std::string with_ext(std::string_view name, std::string_view ext) {
    // Only the last extension goes: "a.b.txt" with "dat" gives "a.b.dat". Without a dot the
    // position is npos, which takes the whole name, so "readme" gives "readme.dat". An empty ext
    // drops the dot as well.
    size_t dot = name.rfind('.');
    std::string out(name.substr(0, dot));
    if (!ext.empty()) {
        out += '.';
        out += ext;
    }
    return out;
}

}  // namespace

extern "C" PATHREC* path_new(void) {
    PATHREC* rec = new (std::nothrow) PATHREC{};
    if (rec == nullptr) return nullptr;
    rec->status = -1;
    rec->magic = PATH_MAGIC;
    return rec;
}

// The copy is a separate allocation, to be released with path_free on its own.
extern "C" PATHREC* path_copy(const PATHREC* rec) {
    if (!qvpath::valid(rec)) return nullptr;
    PATHREC* copy = new (std::nothrow) PATHREC(*rec);
    if (copy != nullptr) copy->scan = nullptr;  // a scan belongs to one record only
    return copy;
}

extern "C" void path_free(PATHREC* rec) {
    if (rec == nullptr) return;
    qvpath::close_scan(rec);
    rec->magic = 0;
    delete rec;
}

extern "C" int32_t path_set_file(PATHREC* rec, const char* name) {
    // The null test has to come first: naming rec->file through a null pointer is undefined before
    // set_expanded could check it.
    return rec == nullptr ? -1 : set_expanded(rec, rec->file, name);
}

extern "C" int32_t path_set_pattern(PATHREC* rec, const char* text) {
    return rec == nullptr ? -1 : set_expanded(rec, rec->pattern, text);
}

extern "C" int32_t path_set_host(PATHREC* rec, const char* text) {
    return rec == nullptr ? -1 : set_expanded(rec, rec->host, text);
}

extern "C" int32_t path_set_device(PATHREC* rec, const char* text) {
    return rec == nullptr ? -1 : set_expanded(rec, rec->device, text);
}

extern "C" int32_t path_set_version(PATHREC* rec, const char* text) {
    if (!qvpath::valid(rec) || text == nullptr) return -1;
    if (!qvpath::fits(rec->version, text)) return -1;
    // Clearing both fields leaves at most one of them set, so a plain version and a version
    // pattern never stand side by side.
    rec->version[0] = '\0';
    rec->version_pattern[0] = '\0';
    // The conditional yields an array that put can accept only because both fields have the same
    // size, so the test against version covers either one.
    qvpath::put(qvpath::has_wildcard(text) ? rec->version_pattern : rec->version, text);
    return 0;
}

extern "C" int32_t name_set_ext(char* name, int32_t size, const char* ext) {
    if (name == nullptr || ext == nullptr || size <= 0) return -1;
    std::string out = with_ext(name, ext);
    // Size counts the terminator: with size 8, "log.txt" cannot become "log.json", whose 8
    // characters leave no room for it. The name is unchanged then.
    if (out.size() >= static_cast<size_t>(size)) return -1;
    std::memcpy(name, out.c_str(), out.size() + 1);
    return 0;
}

extern "C" int32_t path_set_ext(PATHREC* rec, const char* ext) {
    if (!qvpath::valid(rec) || ext == nullptr) return -1;
    // One leading dot is accepted, so ".txt" and "txt" act alike; with_ext adds its own.
    if (ext[0] == '.') ++ext;
    std::string file = with_ext(rec->file, ext);
    // An empty pattern stays empty; with_ext would turn it into ".txt", which would then count as
    // a pattern.
    std::string pattern = rec->pattern[0] != '\0' ? with_ext(rec->pattern, ext) : std::string();
    // Both results are tested before either is stored, so file and pattern change together or not
    // at all.
    if (!qvpath::fits(rec->file, file) || !qvpath::fits(rec->pattern, pattern)) return -1;
    qvpath::put(rec->file, file);
    qvpath::put(rec->pattern, pattern);
    rec->status = -1;
    return 0;
}

extern "C" int32_t path_append_dir(PATHREC* rec, const char* name) {
    if (!qvpath::valid(rec) || name == nullptr) return -1;
    std::string level;
    if (!qvpath::expand(name, level, kMaxExpandedDir)) return -1;
    std::string dir = rec->directory;
    if (level == "." || level == "[]") return 0;
    if (level == ".." || level == "[-]") {
        size_t slash = dir.rfind('/');
        if (slash == std::string::npos) {
            dir.clear();  // a relative single level goes up to the current directory
        } else {
            // "/a/b" goes up to "/a" and "/a" to "/"; keeping the slash at 0 stops an absolute
            // path from turning relative.
            dir.erase(slash == 0 ? 1 : slash);
        }
    } else if (dir.empty()) {
        dir = level;
    } else {
        // The root already ends in a slash, so adding "a" to "/" gives "/a" and not "//a".
        if (dir.back() != '/') dir += '/';
        dir += level;
    }
    if (!qvpath::put(rec->directory, dir)) return -1;
    rec->status = -1;
    return 0;
}

// Lays src over dest: "/data" with "msg" gives "/data/msg", while a source of "/etc" replaces the
// directory. The scan of dest is left alone.
extern "C" PATHREC* path_merge(PATHREC* dest, const PATHREC* src) {
    if (!qvpath::valid(dest) || !qvpath::valid(src)) return nullptr;
    std::string dir = dest->directory;
    // A relative source is appended to a relative destination too: replacing it would make a
    // relative search directory look in the current directory instead.
    if (src->directory[0] == '/' || dir.empty()) {
        dir = src->directory;
    } else if (src->directory[0] != '\0') {
        if (dir.back() != '/') dir += '/';
        dir += src->directory;
    }
    // The joined directory is the only part that can outgrow its field; the others come from
    // fields of the same type. Testing it first leaves dest whole on failure.
    if (!qvpath::fits(dest->directory, dir)) return nullptr;
    if (src->host[0] != '\0') std::strcpy(dest->host, src->host);
    if (src->device[0] != '\0') std::strcpy(dest->device, src->device);
    qvpath::put(dest->directory, dir);
    // Unlike host and device, these are copied even when empty, so a source without a file name
    // clears the one in dest.
    std::strcpy(dest->file, src->file);
    std::strcpy(dest->pattern, src->pattern);
    std::strcpy(dest->version, src->version);
    std::strcpy(dest->version_pattern, src->version_pattern);
    dest->status = -1;
    return dest;
}
