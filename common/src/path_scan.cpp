// Directory scans of a path record: the record keeps the listing and the position in it.
#include <algorithm>
#include <cctype>
#include <new>
#include <string>
#include <vector>

#include "path.h"
#include "path_internal.h"
#include "qvfs/fs.h"

namespace {

struct Scan {
    std::vector<qvfs::DirEntry> entries;
    size_t next = 0;
};

bool less_ignoring_case(const qvfs::DirEntry& a, const qvfs::DirEntry& b) {
    return std::lexicographical_compare(
        a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) <
                   std::tolower(static_cast<unsigned char>(y));
        });
}

// Fills the record from the next entry that fits its file field; entries whose names are
// longer than the field are skipped rather than cut to another name.
int32_t take_next(PATHREC* rec) {
    auto* scan = static_cast<Scan*>(rec->scan);
    if (scan == nullptr) return -1;
    while (scan->next < scan->entries.size()) {
        const qvfs::DirEntry& e = scan->entries[scan->next++];
        if (!qvpath::put(rec->file, e.name)) continue;
        rec->status = e.is_dir ? 1 : 0;
        rec->time = path_pack_time(static_cast<time_t>(e.mtime));
        rec->size = static_cast<uint32_t>(e.size);
        return 0;
    }
    return -1;
}

}  // namespace

namespace qvpath {

void close_scan(PATHREC* rec) {
    delete static_cast<Scan*>(rec->scan);
    rec->scan = nullptr;
}

}  // namespace qvpath

namespace {

int32_t find_first(PATHREC* rec) {
    PATHREC target = *rec;
    target.scan = nullptr;
    qvpath::put(target.file, rec->pattern[0] != '\0' ? rec->pattern : "*.*");
    rec->file[0] = '\0';
    std::string native;
    if (!qvpath::native_of(&target, native)) return -1;
    size_t slash = native.rfind('/');
    std::string dir = slash == std::string::npos ? "." : native.substr(0, slash == 0 ? 1 : slash);
    std::string pattern = slash == std::string::npos ? native : native.substr(slash + 1);
    auto* scan = new (std::nothrow) Scan;
    if (scan == nullptr) return -1;
    rec->scan = scan;
    if (!qvfs::list_directory(dir, pattern, scan->entries)) {
        qvpath::close_scan(rec);
        return -1;
    }
    // Listed in name order, as the file system the stored applications came from gives them.
    std::sort(scan->entries.begin(), scan->entries.end(), less_ignoring_case);
    if (take_next(rec) != 0) {
        qvpath::close_scan(rec);
        return -1;
    }
    return 0;
}

}  // namespace

extern "C" int32_t path_find_first(PATHREC* rec) {
    if (!qvpath::valid(rec)) return -1;
    qvpath::close_scan(rec);
    // A listing that outgrows memory fails the search like an unreadable directory.
    try {
        return find_first(rec);
    } catch (const std::bad_alloc&) {
        qvpath::close_scan(rec);
        return -1;
    }
}

extern "C" int32_t path_find_next(PATHREC* rec) {
    if (!qvpath::valid(rec)) return -1;
    return take_next(rec);
}

extern "C" void path_find_close(PATHREC* rec) {
    if (qvpath::valid(rec)) qvpath::close_scan(rec);
}
