// Windows-form paths to native paths. The installation and application directories were made
// on a file system that ignores letter case, so names are resolved the same way here.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string>

#include "qvfs/fs.h"

namespace qvfs {
namespace {

bool is_sep(char c) { return c == '\\' || c == '/'; }

// lstat does not follow links, so a link with a missing target still counts as an existing name.
bool exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The entry of dir whose name equals name without regard to case; empty when none.
std::string find_ignoring_case(const std::string& dir, std::string_view name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return {};
    std::string found;
    while (struct dirent* e = ::readdir(d)) {
        if (same_ignoring_case(e->d_name, name)) {
            // The name is copied because the entry belongs to the directory stream and is gone
            // after closedir.
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

}  // namespace

bool is_local_host(std::string_view host) {
    if (host == "." || same_ignoring_case(host, "localhost")) return true;
    // The buffer is zeroed and its last byte is withheld from gethostname, which need not
    // terminate a name it has cut.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return false;
    std::string_view full(name);
    // For a machine called "box.lan" both "box.lan" and "box" are accepted; without a dot the two
    // views are equal.
    std::string_view shortname = full.substr(0, full.find('.'));
    return same_ignoring_case(host, full) || same_ignoring_case(host, shortname);
}

bool drive_exists(char letter) { return letter == 'C' || letter == 'c'; }

int32_t current_drive() { return 2; }

// A path that exists as written is returned unchanged, without reading any directory. Otherwise it
// is rebuilt level by level: with /opt/app/data on disk, "/opt/APP/Data" keeps "opt", then takes
// "app" and "data" from the listings.
std::string resolve_case(const std::string& native) {
    if (native.empty() || exists(native)) return native;
    std::string out;
    size_t pos = 0;
    if (native[0] == '/') {
        out = "/";
        pos = 1;
    }
    bool resolving = true;
    while (pos <= native.size()) {
        size_t end = native.find('/', pos);
        if (end == std::string::npos) end = native.size();
        std::string comp = native.substr(pos, end - pos);
        if (!comp.empty()) {
            // The directory to search is what has been built so far, with earlier levels already
            // corrected. It is empty for the first component of a relative path, which is looked
            // up in the current directory.
            std::string dir = out;
            if (!out.empty() && out.back() != '/') out += '/';
            if (resolving && comp != "." && comp != ".." && !exists(out + comp)) {
                std::string match = find_ignoring_case(dir, comp);
                if (!match.empty()) {
                    comp = match;
                } else {
                    resolving = false;  // nothing below a missing level can exist
                }
            }
            out += comp;
        }
        if (end == native.size()) break;
        pos = end + 1;
    }
    // Empty components are skipped above, which folds doubled slashes but also loses a trailing
    // one, so it is put back here.
    if (!native.empty() && native.back() == '/' && !out.empty() && out.back() != '/') out += '/';
    return out;
}

bool to_native(std::string_view path, std::string& native) {
    std::string rest;
    if (path.size() >= 2 && is_sep(path[0]) && is_sep(path[1])) {
        size_t end = 2;
        while (end < path.size() && !is_sep(path[end])) ++end;
        // Only the host is removed: "\\localhost\data\a.txt" becomes "/data/a.txt", with the share
        // name as the first directory.
        if (!is_local_host(path.substr(2, end - 2))) return false;  // there are no shares
        rest = std::string(path.substr(end));
        if (rest.empty()) rest = "/";
    } else if (path.size() >= 2 && path[1] == ':' &&
               std::isalpha(static_cast<unsigned char>(path[0]))) {
        if (!drive_exists(path[0])) return false;
        // Without a separator after the colon the path is relative: "C:a.txt" gives "a.txt", and
        // "C:" alone ends up as ".".
        rest = std::string(path.substr(2));
    } else {
        rest = std::string(path);
    }
    // A NUL inside the path would cut it short in the system calls, which would then act on
    // another file than the one named.
    if (rest.find('\0') != std::string::npos) return false;
    for (char& c : rest) {
        if (c == '\\') c = '/';
    }
    if (rest.empty()) rest = ".";
    native = resolve_case(rest);
    return true;
}

}  // namespace qvfs
