// Removing the records marked deleted, then rebuilding every open index. The packed data file and
// the rebuilt indexes are first written complete as new files beside the old ones, which stay as
// they were, so that a failing disk or a damaged index leaves the table untouched. Only then is
// each new file copied over its old one: the files keep their identity, so other handles that
// have them open see the packed table at their next operation, and this handle keeps its locks.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "byte_order.h"
#include "data_header.h"
#include "engine.h"
#include "report.h"

namespace dbase {
namespace {

constexpr int64_t kCopyBytes = 65536;

}  // namespace

bool copy_file(const OsFile& from, const OsFile& out) {
    const int64_t size = from.size();
    if (size < 0) return false;
    // Without memory for the buffer the copy fails before it starts, as a failed read would.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(kCopyBytes)]);
    if (buffer == nullptr) return false;
    for (int64_t at = 0; at < size; at += kCopyBytes) {
        const int64_t length = std::min(kCopyBytes, size - at);
        if (!from.read_at(at, buffer.get(), length) || !out.write_at(at, buffer.get(), length)) return false;
    }
    return true;
}

namespace {

// One file being replaced: the new file under its temporary name, and the old one kept open.
struct Replacement {
    std::string path;
    std::string temp;
    OsFile old_file;
};

// Writes the header (with the new record count), the records not marked deleted and the end
// mark into `out`. Answers 0 or a reported code; the count kept goes to `kept`.
int write_packed(Data4& data, const OsFile& out, int32_t& kept) {
    std::vector<char> buffer(static_cast<size_t>(data.header_len));
    if (!data.file.read_at(0, buffer.data(), data.header_len)) return report(data.code, e4read, {data.path.c_str()});
    int64_t at = 0;
    auto write_buffer = [&] {
        bool ok = out.write_at(at, buffer.data(), static_cast<int64_t>(buffer.size()));
        at += static_cast<int64_t>(buffer.size());
        buffer.clear();
        return ok;
    };
    kept = 0;
    for (int32_t record = 1; record <= data.record_count; ++record) {
        int rc = read_record(data, record, data.before.data());
        if (rc != 0) return rc;
        if (data.before[0] == '*') continue;
        ++kept;
        buffer.insert(buffer.end(), data.before.begin(), data.before.end());
        if (static_cast<int64_t>(buffer.size()) >= kCopyBytes && !write_buffer())
            return report(data.code, e4write, {data.path.c_str()});
    }
    buffer.push_back(kFileEnd);
    char facts[8];
    facts[0] = static_cast<char>(data.version);
    stamp_date(facts + 1);
    put32(facts + 4, static_cast<uint32_t>(kept));
    if (!write_buffer() || !out.write_at(0, facts, sizeof facts)) return report(data.code, e4write, {data.path.c_str()});
    return 0;
}

// Marks every index with the list of new files, the packed data file first, and once they are
// complete the word that lets the next handle copy them back; answers 0 or a reported code.
int note_new_files(Data4& data, const std::vector<Replacement>& replaced, bool complete) {
    std::string files;
    for (const Replacement& each : replaced)
        if (!each.temp.empty()) files += each.temp + "\n";
    if (complete) files += kPackedMark + std::string("\n");
    for (auto& index : data.indexes) {
        int rc = mark_replacing(*index, files);
        if (rc != 0) return rc;
    }
    return 0;
}

// Names the new file of `replaced.back()` in every mark before it exists, then creates it with
// the permissions of `file`, so that a writer dying at any moment leaves no new file that the
// next handle does not know to remove. Answers 0 or a reported code.
int open_new(Data4& data, const OsFile& file, std::vector<Replacement>& replaced, OsFile& fresh) {
    Replacement& replacing = replaced.back();
    for (;;) {
        replacing.temp = unused_name(replacing.path);
        int rc = note_new_files(data, replaced, false);
        if (rc == 0) {
            int err = fresh.create_new(replacing.temp, file.permissions());
            if (err == 0) return 0;
            if (err == EEXIST) continue;  // another file took the name meanwhile
            rc = report(data.code, e4create, {replacing.path.c_str(), std::strerror(err)});
        }
        replacing.temp.clear();  // no file of this pack's: the way back leaves the name alone
        return rc;
    }
}

// The handle goes over to the new file; the old one stays open in `replaced`.
void switch_to(OsFile& file, OsFile& fresh, Replacement& replaced) {
    file.swap(fresh);
    replaced.old_file.swap(fresh);
}

// The handle's file that replacement `i` is about: the data file, then each open index.
OsFile& file_of(Data4& data, size_t i) { return i == 0 ? data.file : data.indexes[i - 1]->file; }

// Gives the handle its old files back and forgets what was read from the new ones.
void undo(Data4& data, std::vector<Replacement>& replaced, int32_t old_count) {
    for (size_t i = 0; i < replaced.size(); ++i)
        if (replaced[i].old_file.is_open()) file_of(data, i).swap(replaced[i].old_file);
    data.record_count = old_count;
    data.packing = false;
    data.header_dirty = false;
    data.chunks.clear();
    for (size_t i = 1; i < replaced.size(); ++i) {
        Index4& index = *data.indexes[i - 1];
        index.blocks.clear();
        index.header_dirty = false;
        for (auto& tag : index.tags) tag->header_dirty = false;
        reload_index(index);
    }
    for (Replacement& each : replaced)
        if (!each.temp.empty()) ::unlink(each.temp.c_str());
}

// Builds the new files; answers 0, r4unique (a unique tag kept a row without its key) or a
// reported code. `replaced` gets one entry for the data file and then one per open index, each
// as soon as its new file exists.
int build_replacements(Data4& data, std::vector<Replacement>& replaced) {
    replaced.push_back({data.path, "", OsFile()});
    OsFile fresh;
    int rc = open_new(data, data.file, replaced, fresh);
    if (rc != 0) return rc;
    int32_t kept = 0;
    rc = write_packed(data, fresh, kept);
    if (rc != 0) return rc;
    switch_to(data.file, fresh, replaced.back());
    data.record_count = kept;
    data.chunks.clear();
    int result = 0;
    for (auto& index : data.indexes) {
        replaced.push_back({index->path, "", OsFile()});
        rc = flush_index(*index);
        if (rc != 0) return rc;
        rc = open_new(data, index->file, replaced, fresh);
        if (rc != 0) return rc;
        if (!copy_file(index->file, fresh)) return report(data.code, e4write, {index->path.c_str()});
        switch_to(index->file, fresh, replaced.back());
        index->blocks.clear();
        rc = reload_index(*index);
        if (rc == 0) rc = rebuild_index(*index);
        if (rc == r4unique) result = r4unique;
        if (rc >= 0) rc = flush_index(*index);
        if (rc < 0) return rc;
    }
    return result;
}

// Copies each complete new file over its old one and gives the handle its old files back.
// False when a copy failed part way.
bool copy_back(Data4& data, std::vector<Replacement>& replaced) {
    for (size_t i = 0; i < replaced.size(); ++i) {
        const OsFile& built = file_of(data, i);
        const int64_t size = built.size();
        if (size < 0 || !copy_file(built, replaced[i].old_file) || !replaced[i].old_file.truncate(size))
            return false;
    }
    data.chunks.clear();
    for (size_t i = 0; i < replaced.size(); ++i) {
        file_of(data, i).swap(replaced[i].old_file);
        ::unlink(replaced[i].temp.c_str());
    }
    return true;
}

// When an old file could not take its new contents, the complete new files are renamed over the
// old ones instead, so that the table is never left half written; the locks the handle holds go
// over to the new files first. Answers 0 or e4rename.
int rename_into_place(Data4& data, std::vector<Replacement>& replaced) {
    if (data.file_locked) data.file.lock(kLockBase, kFileLockLength, true, false);
    for (auto& index : data.indexes)
        if (index->locked) index->file.lock(kIndexLockByte, 1, true, false);
    // The data file goes last, so that a failing rename leaves its records in place.
    for (size_t i = replaced.size(); i-- > 0;) {
        if (!rename_over(replaced[i].temp, replaced[i].path)) {
            const std::string cause = std::strerror(errno);
            for (size_t j = 0; j < i; ++j) ::unlink(replaced[j].temp.c_str());
            return report(data.code, e4rename, {replaced[i].path.c_str(), cause.c_str()});
        }
    }
    return 0;
}

}  // namespace

int d4pack(Data4* data) {
    int rc = settle(*data);
    if (rc != 0) return rc;
    WriteLock lock(*data);
    rc = lock.acquire();
    if (rc != 0) return rc;
    // The marks name the new files until the pack ends: the flushes of its new indexes keep them.
    data->packing = true;
    const int32_t old_count = data->record_count;
    std::vector<Replacement> replaced;
    // Memory that runs out while the new files are built takes the same way back as a failed write.
    try {
        replaced.reserve(data->indexes.size() + 1);
        rc = build_replacements(*data, replaced);
    } catch (const std::bad_alloc&) {
        rc = report_severe(data->code, e4memory);
    }
    if (rc < 0) {
        undo(*data, replaced, old_count);
        return rc;
    }
    // An index copied back before its records, or records without their index, would not
    // match: the marks name the new files, so that a writer dying here is finished by the next.
    if (int marked = note_new_files(*data, replaced, true); marked != 0) {
        undo(*data, replaced, old_count);
        return marked;
    }
    if (!copy_back(*data, replaced)) {
        int renamed = rename_into_place(*data, replaced);
        if (renamed != 0) {
            rc = renamed;
            // The files may be half copied: the marks stay for the next handle to finish.
            for (auto& index : data->indexes) index->marked = false;
        }
    }
    // The files not kept close here; record numbers have changed, so no read lock stands.
    replaced.clear();
    data->record_locks.clear();
    set_eof(*data);
    data->recno = 0;
    data->eof = false;
    data->packing = false;
    int released = lock.release();
    return rc < 0 || released == 0 ? rc : released;
}

}  // namespace dbase
