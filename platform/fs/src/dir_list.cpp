// Directory listing with the Windows wildcard rules that stored patterns were written for.
#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <memory>

#include "qvfs/fs.h"

namespace qvfs {
namespace {

// The casts matter: tolower is undefined for negative values, which bytes above 127 have where
// char is signed.
bool chars_equal(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

// Plain * and ? matching, iterative with one backtrack point per star.
bool glob(std::string_view p, std::string_view n) {
    // star is the place of the last * met in the pattern, and mark is where in the name the text
    // after that * is currently tried.
    size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || chars_equal(p[pi], n[ni]))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last * takes one more character and the rest is tried again. With
            // "*ab" on "aab", b fails against the second a, so mark moves to 1 and "ab" then
            // matches.
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
    if (glob(pattern, name)) return true;
    // "*.*" fails on "README" in the plain match, so the ".*" is dropped and "*" matches it.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos) {
        return glob(pattern.substr(0, pattern.size() - 2), name);
    }
    // Likewise "*." becomes "*" for a name without a dot.
    if (pattern.size() >= 2 && pattern.back() == '.' && name.find('.') == std::string_view::npos) {
        return glob(pattern.substr(0, pattern.size() - 1), name);
    }
    return false;
}

// Matches are appended, so whatever entries already held stays in front of them.
bool list_directory(const std::string& native_dir, std::string_view pattern,
                    std::vector<DirEntry>& entries) {
    std::string dir = native_dir.empty() ? std::string(".") : native_dir;
    // Owned, so that memory running out while listing still closes the directory.
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
    if (d == nullptr) return false;
    if (dir.back() != '/') dir += '/';
    while (struct dirent* e = ::readdir(d.get())) {
        if (!wildcard_match(pattern, e->d_name)) continue;
        DirEntry entry;
        entry.name = e->d_name;
        struct stat st;
        std::string full = dir + entry.name;
        // stat fails on a link whose target is gone; lstat then describes the link itself. When
        // both fail, as for an entry deleted meanwhile, the name is still listed with zero time
        // and size.
        if (::stat(full.c_str(), &st) == 0 || ::lstat(full.c_str(), &st) == 0) {
            entry.is_dir = S_ISDIR(st.st_mode);
            entry.mtime = static_cast<int64_t>(st.st_mtime);
            entry.size = static_cast<uint64_t>(st.st_size);
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace qvfs
