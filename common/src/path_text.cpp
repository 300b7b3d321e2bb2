// The Windows form of path records, absolute paths and name splitting.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "path.h"
#include "path_internal.h"
#include "qvfs/fs.h"

namespace {

// A host takes precedence over a device, and only the first character of the device is written.
// Device "C", directory "/a//b/" and file "f" give "C:\a\b\f": the doubled slash collapses to one,
// and the closing slash already separates the file.
std::string windows_form(const PATHREC* rec) {
    std::string out;
    if (rec->host[0] != '\0') {
        out = "\\\\";
        out += rec->host;
    } else if (rec->device[0] != '\0') {
        out += rec->device[0];
        out += ':';
    }
    std::string_view dir(rec->directory);
    // A relative directory after a host still needs its separator ("node!dir/file").
    if (rec->host[0] != '\0' && !dir.empty() && dir[0] != '/') out += '\\';
    for (size_t i = 0; i < dir.size(); ++i) {
        if (dir[i] != '/') {
            out += dir[i];
        } else if (i == 0 || dir[i - 1] != '/') {
            out += '\\';
        }
    }
    // An empty directory needs a separator only after a host. After a device none is added, so
    // device "C" and file "f" stay drive-relative as "C:f".
    const bool need_sep = !dir.empty() ? dir.back() != '/' : rec->host[0] != '\0';
    if (rec->file[0] != '\0' && need_sep) out += '\\';
    out += rec->file;
    return out;
}

// Text that does not fit is refused, never cut, and leaves an empty string in a usable buffer.
bool copy_out(const std::string& text, char* out, int32_t size) {
    if (out == nullptr || size <= 0) return false;
    out[0] = '\0';
    // Equality is refused too, because the terminator needs a byte: 128 bytes hold at most 127
    // characters.
    if (text.size() >= static_cast<size_t>(size)) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// The record made absolute: merged onto the base directory, or the current directory.
bool absolute_form(const char* base, const char* path, std::string& result) {
    qvpath::Rec rec(path_parse(nullptr, path));
    if (!rec) {
        result = path;  // an unparsable text is kept as it stands
        return true;
    }
    // A rooted directory or a device is enough to keep the path as given, so neither the base nor
    // the current directory is consulted.
    if (rec->directory[0] == '/' || rec->device[0] != '\0') {
        result = windows_form(rec.get());
        return true;
    }
    qvpath::Rec cwd(path_cwd(nullptr));
    if (!cwd) return false;
    PATHREC* onto = cwd.get();
    qvpath::Rec base_rec;
    if (base != nullptr) {
        base_rec.reset(path_set_dir(nullptr, base));
        if (!base_rec) return false;
        // A relative base is first merged onto the current directory, which stays the merge
        // target. A rooted base replaces that target below.
        if (base_rec->directory[0] != '/' && path_merge(cwd.get(), base_rec.get()) == nullptr)
            return false;
        if (base_rec->directory[0] == '/') onto = base_rec.get();
    }
    if (path_merge(onto, rec.get()) == nullptr) return false;
    result = windows_form(onto);
    return true;
}

}  // namespace

namespace qvpath {

bool native_of(const PATHREC* rec, std::string& native) {
    if (!valid(rec)) return false;
    // Every file call of the library comes through here: memory that runs out while the names
    // are built refuses the path, and the call answers its own failure.
    try {
        std::string form = windows_form(rec);
        // The limit applies to the Windows form, before conversion, whatever length the native
        // name would have.
        if (form.size() > 511) return false;
        return qvfs::to_native(form, native);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace qvpath

// With a null buffer the result comes from malloc, size is ignored and the caller must free it.
// Otherwise the result is buf itself, or null when the text does not fit.
extern "C" char* path_to_string(const PATHREC* rec, char* buf, int32_t size) {
    if (!qvpath::valid(rec)) return nullptr;
    std::string form = windows_form(rec);
    if (buf == nullptr) {
        // Directory characters map one to one or collapse, so the form adds at most five bytes to
        // the three fields: two leading backslashes, two separators and the terminator.
        size_t room = std::strlen(rec->host) + std::strlen(rec->directory) +
                      std::strlen(rec->file) + 10;
        char* heap = static_cast<char*>(std::malloc(room));
        if (heap == nullptr) return nullptr;
        std::memcpy(heap, form.c_str(), form.size() + 1);
        return heap;
    }
    return copy_out(form, buf, size) ? buf : nullptr;
}

extern "C" char* path_stowmap_n(char* out, int32_t size, const char* base, const char* path) {
    if (out == nullptr || size <= 0) return nullptr;
    // Emptied before base and path are read, so neither may point into out. Later failures leave
    // an empty string.
    out[0] = '\0';
    if (path == nullptr) return nullptr;
    std::string result;
    if (!absolute_form(base, path, result)) return nullptr;
    return copy_out(result, out, size) ? out : nullptr;
}

// The caller must supply at least 128 bytes, as no size is passed.
extern "C" char* path_stowmap(char* out, const char* base, const char* path) {
    return path_stowmap_n(out, 128, base, path);
}

extern "C" char* path_cwd_string(const char*, char* out) {
    qvpath::Rec cwd(path_cwd(nullptr));
    if (!cwd || out == nullptr) return nullptr;
    return copy_out(windows_form(cwd.get()), out, 128) ? out : nullptr;
}

// The last dot splits the name, so "a.b.c" gives "a.b" and "c". Neither output has a size, so each
// must have room for the record's whole file field.
extern "C" void path_split_name(const char* path, char* name, char* ext) {
    if (name != nullptr) name[0] = '\0';
    if (ext != nullptr) ext[0] = '\0';
    if (path == nullptr || name == nullptr || ext == nullptr) return;
    qvpath::Rec rec(path_parse(nullptr, path));
    if (!rec) return;
    std::string_view file(rec->file);
    size_t dot = file.rfind('.');
    // Without a dot, the npos count takes the whole file name.
    std::string_view base = file.substr(0, dot);
    std::memcpy(name, base.data(), base.size());
    name[base.size()] = '\0';
    if (dot != std::string_view::npos) std::strcpy(ext, rec->file + dot + 1);
}
