// File, index and record locks of one data file handle.
#include <algorithm>

#include "engine.h"
#include "report.h"

namespace dbase {
namespace {

// Answers 0, r4locked, or e4lock reported.
int take(Data4& data, const OsFile& file, int64_t start, int64_t length, bool exclusive) {
    int rc = file.lock(start, length, exclusive, data.code->lock_wait);
    if (rc == e4lock) return report(data.code, e4lock, {data.path.c_str()});
    return rc;
}

int lock_indexes(Data4& data, std::vector<Index4*>* taken) {
    // Room first: a lock taken but not listed would never be released.
    try {
        if (taken != nullptr) taken->reserve(taken->size() + data.indexes.size());
    } catch (const std::bad_alloc&) {
        return report_severe(data.code, e4memory);
    }
    for (auto& index : data.indexes) {
        if (index->locked) continue;
        int rc = take(data, index->file, kIndexLockByte, 1, true);
        if (rc != 0) return rc;
        index->locked = true;
        if (taken != nullptr) taken->push_back(index.get());
    }
    return 0;
}

// The exclusive lock of the whole file. Before it waits, the handle gives up its read locks:
// another reader that waits for the file lock meanwhile would otherwise wait for them forever
// while this handle waits for its read locks.
int lock_whole_file(Data4& data) {
    int rc = data.file.lock(kLockBase, kFileLockLength, true, false);
    if (rc == r4locked && data.code->lock_wait) {
        if (!data.record_locks.empty()) {
            data.file.unlock(kLockBase, kFileLockLength);
            data.record_locks.clear();
        }
        rc = data.file.lock(kLockBase, kFileLockLength, true, true);
    }
    if (rc == e4lock) return report(data.code, e4lock, {data.path.c_str()});
    if (rc == 0) data.file_locked = true;
    return rc;
}

void release_file_lock(Data4& data) {
    data.file.unlock(kLockBase, kFileLockLength);
    data.file_locked = false;
    // Releasing the file lock also released the read locks of records under it: take them again.
    for (int32_t record : data.record_locks) data.file.lock(kLockBase + record, 1, false, false);
}

}  // namespace

WriteLock::~WriteLock() { release(); }

int WriteLock::acquire() {
    const bool was_trusted = trusted(data_);
    if (!data_.file_locked) {
        int rc = lock_whole_file(data_);
        if (rc != 0) return rc;
        took_file_ = true;
    }
    // Under a file lock the handle already holds, the index locks stay until d4unlock, so that a
    // run of writes flushes its index blocks once.
    int rc = lock_indexes(data_, took_file_ ? &took_ : nullptr);
    if (rc == 0 && !was_trusted) rc = reload(data_);
    if (rc != 0) release();
    return rc;
}

int WriteLock::release() {
    if (!took_file_ && took_.empty()) return 0;
    int rc = flush_pending(data_);
    for (Index4* index : took_) {
        index->file.unlock(kIndexLockByte, 1);
        index->locked = false;
    }
    took_.clear();
    if (took_file_) release_file_lock(data_);
    took_file_ = false;
    return rc;
}

int lock_record(Data4& data, int32_t record) {
    if (data.file_locked) return 0;
    auto at = std::lower_bound(data.record_locks.begin(), data.record_locks.end(), record);
    if (at != data.record_locks.end() && *at == record) return 0;
    int rc = take(data, data.file, kLockBase + record, 1, false);
    if (rc != 0) return rc;
    // A lock that cannot be listed is given back, so that the handle holds only what it knows.
    try {
        data.record_locks.insert(at, record);
    } catch (const std::bad_alloc&) {
        data.file.unlock(kLockBase + record, 1);
        return report_severe(data.code, e4memory);
    }
    return 0;
}

int d4lock_file(Data4* data) {
    if (data->file_locked) return 0;
    const bool was_trusted = trusted(*data);
    int rc = lock_whole_file(*data);
    if (rc != 0) return rc;
    return was_trusted ? 0 : reload(*data);
}

int d4lock_index(Data4* data) {
    const bool was_trusted = trusted(*data);
    int rc = lock_indexes(*data, nullptr);
    if (rc != 0 || was_trusted || data->indexes.empty()) return rc;
    return reload(*data);
}

int d4unlock(Data4* data) {
    int rc = settle(*data);
    int flushed = trusted(*data) ? flush_pending(*data) : 0;
    if (rc == 0) rc = flushed;
    for (auto& index : data->indexes) {
        if (!index->locked) continue;
        index->file.unlock(kIndexLockByte, 1);
        index->locked = false;
    }
    data->record_locks.clear();
    data->file.unlock(kLockBase, kFileLockLength);
    data->file_locked = false;
    return rc;
}

}  // namespace dbase
