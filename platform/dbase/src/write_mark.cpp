// Write marks of index files: made before a writer's first change, removed once the index and
// the records it describes are written, and found by the next handle when the writer died.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine.h"
#include "report.h"

namespace dbase {
namespace {

std::string mark_path(const Index4& index) { return index.path + ".writing"; }

bool mark_found(const Index4& index) {
    struct stat st {};
    return ::stat(mark_path(index).c_str(), &st) == 0;
}

// The files a pack named in the mark, the packed data file first; none for a plain mark.
std::vector<std::string> named_files(const Index4& index) {
    std::vector<std::string> files;
    OsFile mark;
    if (mark.open(mark_path(index)) != 0) return files;
    const int64_t size = mark.size();
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size <= 0 || !mark.read_at(0, text.data(), size)) return files;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) files.push_back(line);
    return files;
}

// A pack that died: once its new files were complete, the packed data file goes over the data
// file again (the indexes are rebuilt from it); the new files are removed.
int finish_pack(Data4& data, const Index4& index) {
    std::vector<std::string> files = named_files(index);
    if (files.empty()) return 0;
    OsFile packed;
    const bool complete = files.back() == kPackedMark;
    if (complete) files.pop_back();
    if (complete && !files.empty() && packed.open(files.front()) == 0) {
        const int64_t size = packed.size();
        if (size < 0 || !copy_file(packed, data.file) || !data.file.truncate(size))
            return report(data.code, e4write, {data.path.c_str()});
    }
    for (const std::string& file : files) ::unlink(file.c_str());
    return read_count(data);
}

int repair(Data4& data, Index4& index) {
    index.marked = true;  // the mark is this handle's now: the flush of the rebuild removes it
    int rc = finish_pack(data, index);
    if (rc == 0) rc = rebuild_from_records(index);
    if (rc < 0) return rc;
    report(data.code, r4rebuilt, {index.path.c_str(), "rebuilt: its last writer ended during a write"});
    return 0;
}

}  // namespace

int mark_writing(Index4& index) {
    if (index.marked || !index.data->code->write_marks) return 0;
    const std::string path = mark_path(index);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return report(index.data->code, e4create, {path.c_str(), std::strerror(errno)});
    ::close(fd);
    index.marked = true;
    return 0;
}

int mark_replacing(Index4& index, const std::string& files) {
    if (!index.data->code->write_marks) return 0;
    const std::string path = mark_path(index);
    // Written in place, never through a file of its own that a kill could leave behind: each
    // list of a pack begins with the one before it, so a single write leaves either whole.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    bool ok = fd >= 0 && ::pwrite(fd, files.data(), files.size(), 0) == static_cast<ssize_t>(files.size()) &&
              ::ftruncate(fd, static_cast<off_t>(files.size())) == 0;
    const int saved = errno;
    if (fd >= 0) ::close(fd);
    if (!ok) return report(index.data->code, e4create, {path.c_str(), std::strerror(saved)});
    index.marked = true;
    return 0;
}

void clear_mark(Index4& index) {
    if (!index.marked || index.data->packing) return;
    ::unlink(mark_path(index).c_str());
    index.marked = false;
}

int repair_interrupted(Data4& data) {
    for (auto& index : data.indexes) {
        if (index->marked || !mark_found(*index)) continue;
        int rc = repair(data, *index);
        if (rc != 0) return rc;
    }
    return 0;
}

void repair_at_open(Data4& data) {
    bool found = false;
    for (auto& index : data.indexes) found = found || (!index->marked && mark_found(*index));
    if (!found || trusted(data)) return;
    // A live writer holds the locks while its mark exists: when they are not free at once, it
    // is still writing, or the next handle to take them repairs.
    if (data.file.lock(kLockBase, kFileLockLength, true, false) != 0) return;
    std::vector<Index4*> taken;
    bool all = true;
    for (auto& index : data.indexes) {
        if (index->file.lock(kIndexLockByte, 1, true, false) != 0) {
            all = false;
            break;
        }
        index->locked = true;
        taken.push_back(index.get());
    }
    data.file_locked = true;
    if (all) reload(data);
    for (Index4* index : taken) {
        index->file.unlock(kIndexLockByte, 1);
        index->locked = false;
    }
    data.file.unlock(kLockBase, kFileLockLength);
    data.file_locked = false;
}

}  // namespace dbase
