// One open file of the engine: positioned reads and writes, size changes and
// open-file-description locks (they belong to this open handle and vanish with the process).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>

namespace dbase {

class OsFile {
public:
    OsFile() = default;
    ~OsFile();
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;
    OsFile(OsFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

    // Opens read-write; answers errno (0 on success).
    int open(const std::string& path);
    // Creates and opens a new file of a unique name beside `beside` (its name followed by a
    // suffix), with `mode` less the umask; the name goes to `temp`. Answers errno (0 on success).
    int create_temp(const std::string& beside, mode_t mode, std::string& temp);
    // Creates and opens `path`, which must not exist yet, with `mode` less the umask. Answers
    // errno (EEXIST when it exists).
    int create_new(const std::string& path, mode_t mode);
    // Exchanges the open files of two handles (with the locks held through them).
    void swap(OsFile& other) noexcept { std::swap(fd_, other.fd_); }
    bool close();  // false when the system reports a failed write at close
    bool is_open() const { return fd_ >= 0; }
    // Whether `path` names the file open here: false once it was removed or another file took
    // its name (a held file keeps its inode, so no new file can share it).
    bool is_at(const std::string& path) const;

    // Reads exactly `length` bytes at `offset`; false on a short read or an error.
    bool read_at(int64_t offset, char* buffer, int64_t length) const;
    // Writes exactly `length` bytes at `offset`; false on a short write or an error.
    bool write_at(int64_t offset, const char* buffer, int64_t length) const;
    int64_t size() const;  // -1 on error
    mode_t permissions() const;  // the file's permission bits (0644 when they cannot be read)
    bool truncate(int64_t length) const;

    // Locks [start, start + length): exclusive or shared. With `wait`, a refused lock is tried
    // again every 200 ms without limit. Answers 0, r4locked (refused) or e4lock.
    int lock(int64_t start, int64_t length, bool exclusive, bool wait) const;
    void unlock(int64_t start, int64_t length) const;

private:
    int fd_ = -1;
};

// A name beside `beside` (its name followed by a suffix) that no file has yet, for a writer that
// must name a file somewhere before it creates it.
std::string unused_name(const std::string& beside);
// Writes a new file beside `path` and renames it over `path`, so that a failure leaves what was
// there before. False (errno set) on failure.
bool write_file_atomically(const std::string& path, const std::string& image);
// Writes `image` into a new file beside `path` and names it in `temp`, leaving `path` alone:
// the caller renames it over `path` once everything that belongs with it is complete. False
// (errno set, nothing left behind) on failure.
bool write_temp_file(const std::string& path, const std::string& image, std::string& temp);
// Renames `temp` over `path`; on failure removes `temp`. False (errno set) on failure.
bool rename_over(const std::string& temp, const std::string& path);

}  // namespace dbase
