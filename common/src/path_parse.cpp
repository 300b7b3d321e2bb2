// Parsing of path texts: Windows (drive, UNC, "!" and "@" hosts, either separator) and VMS
// (node::device:[dir.sub]name.ext;version) forms.
#include <unistd.h>

#include <new>
#include <string>

#include "path.h"
#include "path_internal.h"

namespace {

using qvpath::Parts;

// Breaks a path text into host, device, directory, file and version, and stores them in a record.
// Brace references are expanded first; then a "[" anywhere in the result selects the VMS grammar,
// otherwise the Windows one. Both grammars leave directory and file together as one
// slash-separated text, which a later step splits or keeps whole. Sizes are checked before a
// record is written. The public calls differ in what they keep: a full parse replaces the whole
// record, while setting a directory leaves a host or device the text does not name.
constexpr size_t kMaxExpanded = 511;
constexpr size_t kMaxRest = 255;
constexpr size_t kMaxNamedHost = 62;  // the width the original parser allowed a named host
constexpr size_t kMaxDevice = 63;

bool is_sep(char c) { return c == '\\' || c == '/'; }

// Splits the file name off the directory text; an "@" in the name names the host.
void split_file(Parts& parts) {
    std::string& dir = parts.directory;
    size_t slash = dir.rfind('/');
    if (slash == std::string::npos) {
        parts.file = dir;
        dir.clear();
    } else {
        parts.file = dir.substr(slash + 1);
        // For "/x.txt" the slash at 0 is kept, so the directory stays the root "/" instead of
        // becoming empty and thus relative. "a/b.txt" leaves "a".
        dir.erase(slash == 0 ? 1 : slash);
    }
    size_t at = parts.file.find('@');
    // "a.txt@srv" gives file "a.txt" and host "srv"; this host replaces one found earlier by the
    // grammar.
    if (at != std::string::npos) {
        parts.host = parts.file.substr(at + 1);
        parts.file.erase(at);
    }
}

// Without a file split, an "@" in the directory cuts it and names the host.
void split_host_from_dir(Parts& parts) {
    size_t at = parts.directory.find('@');
    if (at != std::string::npos) {
        parts.host = parts.directory.substr(at + 1);
        parts.directory.erase(at);
    }
}

// Tries the forms in order: a double separator, a "!" and then a ":". For example
// "\\srv\share\a.txt" gives host "srv" and the text "/share/a.txt", while "C:\data\a.txt" gives
// device "C" and "/data/a.txt".
bool parse_windows(std::string_view text, Parts& parts) {
    std::string_view rest = text;
    if (text.size() >= 2 && is_sep(text[0]) && is_sep(text[1])) {
        size_t end = 2;
        while (end < text.size() && !is_sep(text[end])) ++end;
        parts.host = std::string(text.substr(2, end - 2));
        if (parts.host.size() > kMaxNamedHost) return false;
        rest = text.substr(end);
        if (rest.find(':') != std::string_view::npos && !rest.empty()) rest.remove_prefix(1);
    } else if (size_t bang = text.rfind('!'); bang != std::string_view::npos) {
        parts.host = std::string(text.substr(0, bang));
        for (char& c : parts.host) {
            if (c == '!') c = '.';
        }
        if (parts.host.size() > kMaxNamedHost) return false;
        rest = text.substr(bang + 1);
    } else if (size_t colon = text.find(':'); colon != std::string_view::npos) {
        parts.device = std::string(text.substr(0, colon));
        if (parts.device.size() > kMaxDevice) return false;
        rest = text.substr(colon + 1);
    }
    if (rest.size() > kMaxRest) return false;
    parts.directory = std::string(rest);
    for (char& c : parts.directory) {
        if (c == '\\') c = '/';
    }
    return true;
}

// Traced example: "SRV::DISK:[A.B]C.TXT;2" gives host "SRV", device "DISK" and the text
// "/A/B/C.TXT;2". The version is still attached here and is cut off after the file split.
bool parse_vms(std::string_view text, Parts& parts) {
    std::string_view rest = text;
    size_t colon = rest.find(':');
    // A doubled colon marks a node; a device may follow, so the next colon is looked up again in
    // what remains.
    if (colon != std::string_view::npos && colon + 1 < rest.size() && rest[colon + 1] == ':') {
        parts.host = std::string(rest.substr(0, colon));
        if (parts.host.size() > kMaxDevice) return false;
        rest = rest.substr(colon + 2);
        colon = rest.find(':');
    }
    if (colon != std::string_view::npos) {
        parts.device = std::string(rest.substr(0, colon));
        if (parts.device.size() > kMaxDevice) return false;
        rest = rest.substr(colon + 1);
    }
    std::string& dir = parts.directory;
    auto put_sep = [&dir] {
        // Never doubles a separator, so "[A.][B]" and "[A.B]" both give "/A/B/".
        if (dir.empty() || dir.back() != '/') dir += '/';
    };
    int depth = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        char next = i + 1 < rest.size() ? rest[i + 1] : '\0';
        if (c == '[' || c == '<') {
            if (next == ']' || next == '>') {
                ++i;  // "[]" is the current directory: nothing to write
            } else if (next == '.') {
                ++i;  // "[." opens a directory relative to the current one
                ++depth;
            } else {
                // A bracket that opens with a name starts at the top, since an empty directory
                // gains a leading slash. "[.SUB]" skips this and stays relative as "SUB/".
                put_sep();
                ++depth;
            }
        } else if (c == ']' || c == '>') {
            if (depth > 0) {
                --depth;
                put_sep();
            }
        } else if (c == '.' && depth > 0) {
            put_sep();
        } else if (is_sep(c)) {
            put_sep();
        } else {
            dir += c;
        }
        // Checking after each character keeps the text from growing past the limit however long
        // the input is.
        if (dir.size() > kMaxRest) return false;
    }
    return true;
}

// Stores checked parts; the file name is copied to the pattern when it holds a wildcard, and
// a version with a wildcard goes to the version pattern.
bool commit(PATHREC* rec, const Parts& p, bool set_file) {
    const bool file_wild = qvpath::has_wildcard(p.file);
    // All sizes are tested before the first store, so a part that is too long leaves the record as
    // it was.
    if (!qvpath::fits(rec->host, p.host) || !qvpath::fits(rec->device, p.device) ||
        !qvpath::fits(rec->directory, p.directory) || !qvpath::fits(rec->file, p.file) ||
        !qvpath::fits(rec->version, p.version))
        return false;
    // Neither pattern field is emptied here when its part has no wildcard, so a full parse has to
    // start from a cleared record.
    if (set_file) {
        qvpath::put(rec->host, p.host);
        qvpath::put(rec->device, p.device);
        qvpath::put(rec->file, p.file);
        if (file_wild) qvpath::put(rec->pattern, p.file);
        if (qvpath::has_wildcard(p.version)) {
            qvpath::put(rec->version_pattern, p.version);
        } else {
            qvpath::put(rec->version, p.version);
        }
    } else {
        // An empty host or device means the text named none, so the current one stays. The
        // directory below is replaced even when empty.
        if (!p.host.empty()) qvpath::put(rec->host, p.host);
        if (!p.device.empty()) qvpath::put(rec->device, p.device);
        rec->file[0] = '\0';
    }
    qvpath::put(rec->directory, p.directory);
    // The path has changed, so a status found for the old one no longer holds.
    rec->status = -1;
    return true;
}

void clear(PATHREC* rec) {
    // The scan has to be closed before the assignment below overwrites the pointer to it.
    qvpath::close_scan(rec);
    *rec = PATHREC{};
    rec->status = -1;
    rec->magic = PATH_MAGIC;
}

bool parse_into(std::string_view text, bool split, qvpath::Parts& parts) {
    std::string expanded;
    if (text.find('{') != std::string_view::npos) {
        if (!qvpath::expand(text, expanded, kMaxExpanded)) return false;
        // The view now points into the local string, which lives until return; the parts take
        // copies and do not depend on it.
        text = expanded;
    }
    bool ok = text.find('[') != std::string_view::npos ? parse_vms(text, parts)
                                                       : parse_windows(text, parts);
    if (!ok) return false;
    if (split) {
        split_file(parts);
        // The version follows a ";" of the name, as VMS writes it.
        size_t semi = parts.file.find(';');
        // Only bracketed texts carry versions; in a Windows name a ";" is an ordinary character.
        if (text.find('[') != std::string_view::npos && semi != std::string::npos) {
            parts.version = parts.file.substr(semi + 1);
            parts.file.erase(semi);
        }
    } else {
        split_host_from_dir(parts);
    }
    return true;
}

}  // namespace

namespace qvpath {

// The parts are built in strings: memory that runs out refuses the text like a malformed one.
bool parse_parts(std::string_view text, bool split, Parts& parts) {
    try {
        return parse_into(text, split, parts);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace qvpath

extern "C" PATHREC* path_parse(PATHREC* rec, const char* text) {
    if (text == nullptr || (rec != nullptr && !qvpath::valid(rec))) return nullptr;
    qvpath::Parts parts;
    if (!qvpath::parse_parts(text, true, parts)) return nullptr;
    // Building in a local record means a refused text leaves the caller's record, and its scan,
    // untouched.
    PATHREC fresh{};
    clear(&fresh);
    if (!commit(&fresh, parts, true)) return nullptr;
    PATHREC* out = rec != nullptr ? rec : path_new();
    if (out == nullptr) return nullptr;
    // Closes the old scan of a reused record; the copy that follows brings a null one.
    clear(out);
    *out = fresh;
    return out;
}

extern "C" PATHREC* path_cwd(PATHREC* rec) {
    if (rec != nullptr && !qvpath::valid(rec)) return nullptr;
    char buf[4096];
    if (::getcwd(buf, sizeof buf) == nullptr) return nullptr;
    std::string dir(buf);
    // Refused before a record is created, so nothing has to be released on this path.
    if (dir.size() > kMaxRest) return nullptr;
    PATHREC* out = rec != nullptr ? rec : path_new();
    if (out == nullptr) return nullptr;
    out->host[0] = '\0';
    qvpath::put(out->device, "C");  // the only drive
    qvpath::put(out->directory, dir);
    out->file[0] = '\0';
    out->pattern[0] = '\0';
    out->status = -1;
    return out;
}

extern "C" PATHREC* path_set_dir(PATHREC* rec, const char* text) {
    if (text == nullptr || (rec != nullptr && !qvpath::valid(rec))) return nullptr;
    std::string_view t(text);
    // These forms start from the process's current directory, not from the directory in the
    // record. With "/home/app" current, ".." gives "/home".
    if (t == "." || t == "[]" || t == ".." || t == "[-]") {
        PATHREC work{};
        clear(&work);
        if (rec != nullptr) work = *rec;
        // The working copy must not share the scan of the caller's record; two records would then
        // refer to one scan.
        work.scan = nullptr;
        if (path_cwd(&work) == nullptr) return nullptr;
        if ((t == ".." || t == "[-]") && path_append_dir(&work, "..") != 0) return nullptr;
        PATHREC* out = rec != nullptr ? rec : path_new();
        if (out == nullptr) return nullptr;
        // The assignment below overwrites every field, so the record's own scan is carried over
        // first.
        work.scan = out->scan;
        *out = work;
        return out;
    }
    qvpath::Parts parts;
    // Without a file split the last name counts as a level: "C:\data\sub" gives the directory
    // "/data/sub".
    if (!qvpath::parse_parts(t, false, parts)) return nullptr;
    PATHREC* out = rec != nullptr ? rec : path_new();
    if (out == nullptr) return nullptr;
    if (!commit(out, parts, false)) {
        // Only a record made in this call is released; one passed in still belongs to the caller.
        if (rec == nullptr) path_free(out);
        return nullptr;
    }
    return out;
}
