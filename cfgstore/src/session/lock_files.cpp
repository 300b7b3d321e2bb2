// The files of the lock registry: qvcmlock.cdb and the markers qvcmlock.<n>, opened, created,
// replaced when damaged, locked once without waiting and removed.
#include <cerrno>
#include <cstdio>
#include <string>

#include "dbase/dbase.h"
#include "table/engine_start.h"
#include "session/lock_registry.h"
#include "qvfs/fs.h"
#include "table/table_text.h"

namespace {

constexpr int32_t kMaxLockNumber = 999;

// Every registry file has the one column LOCKNUM.
const dbase::Field4Info kLayout[] = {{"LOCKNUM", 'C', 6, 0}, {nullptr, 0, 0, 0}};

// The native path of qvcmlock.cdb (n = -1) or qvcmlock.<n>; false when it cannot be built.
bool registry_path(const char* directory, int32_t n, std::string& native) {
    char path[CDB_PATH_SIZE];
    const std::string extension = n < 0 ? "cdb" : std::to_string(n);
    return cdb_build_path(path, directory, "qvcmlock", extension.c_str()) == 0 &&
           qvfs::to_native(path, native);
}

bool exists(const std::string& native) {
    return qvfs::file_info(native).kind != qvfs::Kind::missing;
}

// Engine settings changed for one call and restored after it.
class QuietOpen {
public:
    // Saves both settings, so that every return path of the open restores them. With safety on,
    // d4create does not replace an existing file, which is why a damaged one is removed first.
    explicit QuietOpen(dbase::Code4* context)
        : context_(context), report_open_(context->report_open), safety_(context->safety) {
        context_->report_open = false;
        context_->safety = true;
    }
    ~QuietOpen() {
        context_->report_open = report_open_;
        context_->safety = safety_;
    }
    QuietOpen(const QuietOpen&) = delete;
    QuietOpen& operator=(const QuietOpen&) = delete;

private:
    dbase::Code4* context_;
    bool report_open_;
    bool safety_;
};

// Only these two codes count as damage and allow a file to be deleted; after any other open
// failure it is left in place.
bool unreadable(int code) { return code == dbase::e4data || code == dbase::e4read; }

}  // namespace

int32_t cmlock_open_file(const char* directory, int32_t n, int32_t create, dbase::Data4** file) {
    *file = nullptr;
    // Only the upper end is checked, because a negative number selects qvcmlock.cdb; 1000 is
    // refused before any file is touched.
    if (n > kMaxLockNumber) return CMLOCK_E_BADNUM;
    dbase::Code4* context = table_engine_start();
    std::string native;
    if (context == nullptr || !registry_path(directory, n, native)) return CMLOCK_E_OPEN;
    QuietOpen quiet(context);
    error4set(context, 0);
    *file = dbase::d4open(context, native.c_str());
    if (*file != nullptr) return 0;
    // The code is kept before the reset, since the choice below depends on it and d4create runs in
    // the same context.
    const int code = error4code(context);
    error4set(context, 0);
    const bool present = exists(native);
    int32_t result = 0;
    if (create) {
        if (present && unreadable(code) && std::remove(native.c_str()) != 0) {
            result = CMLOCK_E_OPEN;
        } else {
            *file = dbase::d4create(context, native.c_str(), kLayout, nullptr);
            if (*file == nullptr) result = CMLOCK_E_CREATE;
        }
    } else if (!present) {
        result = CMLOCK_E_ABSENT;
    } else if (unreadable(code)) {
        // Without create, a damaged file that could be removed is reported as absent, just as if
        // it had never been there.
        result = std::remove(native.c_str()) == 0 ? CMLOCK_E_ABSENT : CMLOCK_E_OPEN;
    } else {
        result = CMLOCK_E_OPEN;
    }
    error4set(context, 0);
    return result;
}

int32_t cmlock_try_lock(dbase::Data4* file) {
    dbase::Code4* context = engine_context();
    if (file == nullptr || context == nullptr) return CMLOCK_E_EXCL;
    const bool wait = context->lock_wait;
    // One attempt without waiting; the caller's setting comes back whatever the result, and the
    // error is cleared because a refused lock is an ordinary answer here.
    context->lock_wait = false;
    const int rc = dbase::d4lock_file(file);
    context->lock_wait = wait;
    error4set(context, 0);
    return rc == 0 ? 0 : CMLOCK_E_EXCL;
}

int32_t cmlock_open_locked(const char* directory, int32_t n, int32_t create, dbase::Data4** file) {
    int32_t rc = cmlock_open_file(directory, n, create, file);
    if (rc != 0) return rc;
    rc = cmlock_try_lock(*file);
    // A file that cannot be locked is closed again, so that *file is non-null only together with a
    // result of 0.
    if (rc != 0) {
        dbase::d4close(*file);
        *file = nullptr;
    }
    return rc;
}

int32_t cmlock_remove_marker(const char* directory, int32_t n) {
    // Zero and negative numbers are refused, which keeps qvcmlock.cdb itself from being removed
    // through this call.
    if (n <= 0 || n > kMaxLockNumber) return -1;
    std::string native;
    if (!registry_path(directory, n, native)) return -1;
    // A marker that is already gone counts as removed, so two processes may both try to delete it.
    return std::remove(native.c_str()) == 0 || errno == ENOENT ? 0 : -1;
}
