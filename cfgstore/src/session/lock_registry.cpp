// The registry's read transactions and write announcements, the sweep of processes that died,
// and the end of a process's registration.
#include "session/lock_registry.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "dbase/dbase.h"
#include "table/engine_start.h"
#include "msg_catalogue.h"

namespace {

struct Registry {
    std::optional<std::string> directory;  // set while open
    dbase::Data4* file = nullptr;          // qvcmlock.cdb
    int32_t read_depth = 0;
    int32_t write_depth = 0;
    int32_t lock_number = 0;               // own record number; 0 when none
    dbase::Data4* marker = nullptr;        // own marker, open and locked
};

Registry g_registry;
int32_t g_end_wait_limit_ms = 0;

const char* dir() { return g_registry.directory->c_str(); }

dbase::Field4* locknum_column() {
    dbase::Code4* context = engine_context();
    const bool report = context->report_field_name;
    context->report_field_name = false;
    dbase::Field4* column = dbase::d4field(g_registry.file, "LOCKNUM");
    context->report_field_name = report;
    error4set(context, 0);
    return column;
}

void unlock_registry() { dbase::d4unlock(g_registry.file); }

// Writes value into LOCKNUM of record n (blanking the record first when asked); 0 or -1.
int32_t write_locknum(int32_t n, const std::string& value, bool blank) {
    dbase::Data4* file = g_registry.file;
    if (dbase::d4go(file, n) != 0) return -1;
    if (blank) dbase::d4blank(file);
    dbase::f4assign(locknum_column(), value.c_str());
    return dbase::d4write(file, n) == 0 && dbase::d4flush(file) == 0 ? 0 : -1;
}

int32_t delete_record(int32_t n) {
    dbase::Data4* file = g_registry.file;
    if (dbase::d4go(file, n) != 0) return -1;
    dbase::d4delete(file);
    return dbase::d4write(file, n) == 0 && dbase::d4flush(file) == 0 ? 0 : -1;
}

// Passes over every live record: a record whose marker is held names a live process (which
// blocks the read while it writes); one whose marker can be locked or is gone names a dead
// process, whose record goes, and whose marker goes too when it died inside a write (an idle
// dead process's marker is left for the next process that gets that number).
int32_t sweep() {
    dbase::Data4* file = g_registry.file;
    dbase::Field4* column = locknum_column();
    const int32_t count = dbase::d4reccount(file);
    int32_t result = 0;
    for (int32_t n = 1; n <= count && result == 0; ++n) {
        if (dbase::d4go(file, n) != 0) return CMLOCK_E_SWEEP;
        if (dbase::d4deleted(file)) continue;
        const int32_t value = std::atoi(dbase::f4str(column));
        dbase::Data4* probe = nullptr;
        const int32_t rc = cmlock_open_locked(dir(), n, 0, &probe);
        if (rc == 0) dbase::d4close(probe);  // closing ends the probe's own lock
        if (rc == CMLOCK_E_EXCL) {
            result = value != 0 ? CMLOCK_E_PARTIAL : 0;
        } else if (rc == 0 || rc == CMLOCK_E_ABSENT) {
            if (delete_record(n) != 0) return CMLOCK_E_SWEEP;
            cmlock_remove_marker(dir(), value);
        } else {
            result = CMLOCK_E_SWEEP;
        }
    }
    return result;
}

// The first deleted record taken back, or a new one; its number, or -1.
int32_t take_record() {
    dbase::Data4* file = g_registry.file;
    const int32_t count = dbase::d4reccount(file);
    for (int32_t n = 1; n <= count; ++n) {
        if (dbase::d4go(file, n) != 0) return -1;
        if (!dbase::d4deleted(file)) continue;
        dbase::d4recall(file);
        return dbase::d4write(file, n) == 0 ? n : -1;
    }
    if (dbase::d4append_blank(file) != 0) return -1;
    return dbase::d4recno(file);
}

// The first announcement of the process: a lock number and its marker, held from now on.
int32_t first_write() {
    const int32_t n = take_record();
    if (n <= 0) return CMLOCK_E_CREATE;
    dbase::Data4* marker = nullptr;
    const int32_t rc = cmlock_open_locked(dir(), n, 1, &marker);
    if (rc != 0) {
        delete_record(n);
        return rc;
    }
    if (write_locknum(n, std::to_string(n), true) != 0) {
        dbase::d4close(marker);
        delete_record(n);
        return CMLOCK_E_CREATE;
    }
    g_registry.marker = marker;
    g_registry.lock_number = n;
    return 0;
}

// The registry lock at the end of a write: waits as the engine does, or within the test bound.
int32_t lock_for_end() {
    if (g_end_wait_limit_ms <= 0) return dbase::d4lock_file(g_registry.file);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_end_wait_limit_ms);
    while (cmlock_try_lock(g_registry.file) != 0) {
        if (std::chrono::steady_clock::now() >= until) return CMLOCK_E_EXCL;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

}  // namespace

int32_t cmlock_open(const char* directory) {
    if (g_registry.file != nullptr) return CMLOCK_E_NOTOPEN;
    if (directory == nullptr || table_engine_start() == nullptr) return CMLOCK_E_OPEN;
    dbase::Data4* file = nullptr;
    const int32_t rc = cmlock_open_file(directory, -1, 1, &file);
    if (rc != 0) return rc;
    g_registry.file = file;
    g_registry.directory = directory;
    return 0;
}

int32_t cmlock_close() {
    if (g_registry.file == nullptr) return 0;
    cmlock_release_all();
    if (g_registry.marker != nullptr) {
        dbase::d4close(g_registry.marker);
        g_registry.marker = nullptr;
        if (g_registry.lock_number > 0 && cmlock_try_lock(g_registry.file) == 0) {
            delete_record(g_registry.lock_number);
            cmlock_remove_marker(dir(), g_registry.lock_number);
            unlock_registry();
        }
    }
    g_registry.write_depth = 0;
    g_registry.lock_number = 0;
    dbase::d4close(g_registry.file);
    g_registry.file = nullptr;
    g_registry.read_depth = 0;
    g_registry.directory.reset();
    return 0;
}

int32_t cmlock_begin_read() {
    if (g_registry.file == nullptr) return CMLOCK_E_NOTOPEN;
    if (g_registry.write_depth > 0) return CMLOCK_E_PARTIAL;
    if (g_registry.read_depth > 0) {
        ++g_registry.read_depth;
        return 0;
    }
    if (locknum_column() == nullptr) return CMLOCK_E_SCHEMA;
    if (cmlock_try_lock(g_registry.file) != 0) return CMLOCK_E_EXCL;
    const int32_t result = sweep();
    if (result != 0) {
        unlock_registry();
        return result;
    }
    g_registry.read_depth = 1;
    return 0;
}

int32_t cmlock_end_read() {
    if (g_registry.read_depth <= 0) return 0;
    if (--g_registry.read_depth == 0 && g_registry.file != nullptr) unlock_registry();
    return 0;
}

int32_t cmlock_begin_write() {
    if (g_registry.file == nullptr) return CMLOCK_E_NOTOPEN;
    if (g_registry.write_depth > 0) {
        ++g_registry.write_depth;
        return 0;
    }
    if (g_registry.read_depth > 0) return CMLOCK_E_EXCL;
    if (locknum_column() == nullptr) return CMLOCK_E_SCHEMA;
    if (cmlock_try_lock(g_registry.file) != 0) return CMLOCK_E_EXCL;
    int32_t result = 0;
    if (g_registry.marker != nullptr) {
        const int32_t n = g_registry.lock_number;
        result = write_locknum(n, std::to_string(n), false) == 0 ? 0 : CMLOCK_E_CREATE;
    } else {
        result = first_write();
    }
    if (result == 0) g_registry.write_depth = 1;
    unlock_registry();
    return result;
}

int32_t cmlock_end_write(int32_t status) {
    if (g_registry.file == nullptr || g_registry.write_depth == 0) return status;
    if (--g_registry.write_depth > 0) return g_registry.write_depth;
    int32_t rc = lock_for_end();
    if (rc != 0) {
        if (g_end_wait_limit_ms > 0) g_registry.write_depth = 1;
        return rc;
    }
    rc = write_locknum(g_registry.lock_number, "0", false) == 0 ? 0 : CMLOCK_E_CREATE;
    const int unlocked = dbase::d4unlock(g_registry.file);
    return rc != 0 ? rc : unlocked;
}

int32_t cmlock_release_all() {
    for (int32_t depth = g_registry.write_depth; depth > 0; --depth) cmlock_end_write(0);
    cmlock_end_read();
    return 0;
}

int32_t cmlock_query() {
    if (g_registry.read_depth > 0) return 1;
    const int32_t rc = cmlock_begin_read();
    if (rc == 0) {
        cmlock_end_read();
        return 0;
    }
    // The tag edits tell a busy registry (-2) from a process inside a write (-7).
    return rc == CMLOCK_E_EXCL ? -2 : rc;
}

const char* cmlock_error_text(int32_t code) {
    const char* key = "elock_e_gen";
    switch (code) {
    case CMLOCK_E_BADNUM: key = "elock_e_badnum"; break;
    case CMLOCK_E_CREATE: key = "elock_e_create"; break;
    case CMLOCK_E_EXCL: key = "elock_e_excl"; break;
    case CMLOCK_E_OPEN: key = "elock_e_open"; break;
    case CMLOCK_E_PARTIAL: key = "elock_e_partial"; break;
    case CMLOCK_E_SCHEMA: key = "elock_e_schema"; break;
    default: break;
    }
    return msg_text(key);
}

void cmlock_set_end_wait_limit(int32_t milliseconds) { g_end_wait_limit_ms = milliseconds; }
