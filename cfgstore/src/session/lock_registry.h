// The lock registry: one application-wide agreement between the processes that write an
// application's tables. qvcmlock.cdb holds one record per process that has written (its
// record number is the process's lock number n; LOCKNUM is n inside a write, "0" between
// writes), and each such process keeps its marker file qvcmlock.<n> open and locked, so that a
// marker that can be locked names a process that is gone. Locks are the engine's
// open-file-description locks: a probe of a marker through a second open of the same process
// is refused like any other process's, and closing the probe never releases the owner's lock.
// Process-wide state, one thread.
#pragma once

#include <cstdint>

namespace dbase {
struct Data4;
}

// Codes of the registry (catalogue domain "qvcmlib").
enum : int32_t {
    CMLOCK_E_NOTOPEN = -1,  // no registry open (internal)
    CMLOCK_E_BADNUM = -2,   // a lock number of 1000 or more
    CMLOCK_E_CREATE = -3,   // a registry or marker file could not be created
    CMLOCK_E_EXCL = -4,     // locked by another process, or a write inside an own read
    CMLOCK_E_ABSENT = -5,   // marker file absent (internal)
    CMLOCK_E_OPEN = -6,     // a file exists but can be neither opened nor removed
    CMLOCK_E_PARTIAL = -7,  // a live process is inside a write, or a read inside an own write
    CMLOCK_E_SCHEMA = -8,   // the registry has no column LOCKNUM
    CMLOCK_E_SWEEP = -9,    // an unexpected answer while sweeping (internal)
};

// ---- Registry operations ----

// Opens (creating or replacing a damaged one) <directory>/qvcmlock.cdb; 0, -1 when a registry
// is open already, or the code of the file opening.
int32_t cmlock_open(const char* directory);
// Ends every write level and one read level, gives up the own record and marker, closes the
// registry; 0.
int32_t cmlock_close();
// Read transaction: refused while a live process is inside a write (-7) or the registry is
// locked (-4); sweeps dead processes' records; holds the registry until cmlock_end_read.
int32_t cmlock_begin_read();
// Ends one read level; at zero the registry lock is released. 0.
int32_t cmlock_end_read();
// Announces a write (the first one takes a lock number and its marker); 0 or a code.
int32_t cmlock_begin_write();
// Ends one write level: status itself, the remaining depth while levels remain, or at zero
// the result of withdrawing the announcement (which waits for a running read transaction).
int32_t cmlock_end_write(int32_t status);
// Ends every write level and one read level; 0.
int32_t cmlock_release_all();
// For the tag edits: 1 inside an own read transaction, else 0 when one could be taken now,
// -7 while a process writes, -2 while the registry is locked, other codes as they come.
int32_t cmlock_query();
// The catalogue text of a code's key (the catalogue's text, or the key itself).
const char* cmlock_error_text(int32_t code);

// ---- Files of the registry ----

// Opens qvcmlock.cdb (n = -1) or qvcmlock.<n> in directory into *file, creating (or replacing
// a damaged) file when create is set; 0, -2, -3, -5 or -6.
int32_t cmlock_open_file(const char* directory, int32_t n, int32_t create, dbase::Data4** file);
// cmlock_open_file, then one try of the file lock: a refused lock closes the file again (-4).
int32_t cmlock_open_locked(const char* directory, int32_t n, int32_t create, dbase::Data4** file);
// One try of the engine's file lock without waiting; 0 (held) or -4.
int32_t cmlock_try_lock(dbase::Data4* file);
// Removes qvcmlock.<n> for 0 < n < 1000; 0, or -1 when it cannot be removed.
int32_t cmlock_remove_marker(const char* directory, int32_t n);

// ---- Tests ----

// Bounds the wait of cmlock_end_write for the registry lock to milliseconds (0: no bound, as
// the library runs). When the bound expires the call answers -4 and the last write level
// stays, so that the caller can end it again later.
void cmlock_set_end_wait_limit(int32_t milliseconds);
