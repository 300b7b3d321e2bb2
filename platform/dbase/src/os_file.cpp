/*
 * Wraps one file descriptor in complete positioned transfers, range locks and exclusive creation,
 * and builds the replacement of a whole file on top of them. A replacement picks an unused name
 * beside the target, creates that file, writes and closes it, and then renames it over the target.
 * The descriptor is the handle's only state, with -1 for nothing open; opening or creating first
 * closes the previous file, which also ends the locks held through it. Opening and creating return
 * the errno value, while the replacement functions return false and leave the cause in errno.
 */
#include "os_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <thread>

#include "dbase/error_codes.h"

namespace dbase {

OsFile::~OsFile() { close(); }

int OsFile::open(const std::string& path) {
    close();
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    return fd_ < 0 ? errno : 0;
}

bool OsFile::close() {
    bool ok = fd_ < 0 || ::close(fd_) == 0;
    // The handle forgets the descriptor even when close fails: its number may already belong to
    // another file, which a second close would hit.
    fd_ = -1;
    return ok;
}

namespace {

// Repeats a positioned read or write until all of it is done; false at an error or the end of
// the file (a short transfer is never taken for the whole).
template <typename Buffer, typename Transfer>
bool transfer_all(int fd, int64_t offset, Buffer buffer, int64_t length, Transfer transfer) {
    while (length > 0) {
        ssize_t n = transfer(fd, buffer, static_cast<size_t>(length), offset);
        if (n < 0 && errno == EINTR) continue;
        // A transfer of 0 bytes must end the loop too, since at the end of the file it would
        // repeat forever.
        if (n <= 0) return false;
        buffer += n;
        offset += n;
        length -= n;
    }
    return true;
}

}  // namespace

bool OsFile::read_at(int64_t offset, char* buffer, int64_t length) const {
    return transfer_all(fd_, offset, buffer, length, ::pread);
}

bool OsFile::write_at(int64_t offset, const char* buffer, int64_t length) const {
    return transfer_all(fd_, offset, buffer, length, ::pwrite);
}

bool OsFile::is_at(const std::string& path) const {
    struct stat open_file {}, named {};
    // Inode numbers are unique only within one device, so both must agree.
    return ::fstat(fd_, &open_file) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

int64_t OsFile::size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return -1;
    return st.st_size;
}

mode_t OsFile::permissions() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return 0644;
    return st.st_mode & 07777;
}

bool OsFile::truncate(int64_t length) const { return ::ftruncate(fd_, length) == 0; }

int OsFile::lock(int64_t start, int64_t length, bool exclusive, bool wait) const {
    // The zeroed structure matters: Linux refuses open-file-description locks unless l_pid is 0.
    struct flock request {};
    request.l_type = static_cast<short>(exclusive ? F_WRLCK : F_RDLCK);
    request.l_whence = SEEK_SET;
    request.l_start = start;
    request.l_len = length;
    for (;;) {
        if (::fcntl(fd_, F_OFD_SETLK, &request) == 0) return 0;
        if (errno == EINTR) continue;
        // EAGAIN and EACCES both mean that another handle holds a conflicting lock; other errors
        // would not pass by waiting.
        if (errno != EAGAIN && errno != EACCES) return e4lock;
        if (!wait) return r4locked;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

void OsFile::unlock(int64_t start, int64_t length) const {
    struct flock request {};
    request.l_type = F_UNLCK;
    request.l_whence = SEEK_SET;
    request.l_start = start;
    request.l_len = length;
    ::fcntl(fd_, F_OFD_SETLK, &request);
}

int OsFile::create_new(const std::string& path, mode_t mode) {
    close();
    // The file starts with access for its owner alone and gets its real mode below, so that nobody
    // else can open it in between.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) return errno;
    // The umask can be read only by setting it, so it is put back at once. fchmod does not apply
    // it, hence the masking by hand: 0666 under a umask of 022 gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd_, mode & ~mask) != 0) {
        int saved = errno;
        close();
        ::unlink(path.c_str());
        return saved;
    }
    return 0;
}

int OsFile::create_temp(const std::string& beside, mode_t mode, std::string& temp) {
    for (;;) {
        temp = unused_name(beside);
        int err = create_new(temp, mode);
        // Another process may take the name between the check and the creation; only that case
        // draws a new name.
        if (err != EEXIST) return err;
    }
}

std::string unused_name(const std::string& beside) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
    for (;;) {
        std::string name = beside + ".";
        for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
        struct stat st {};
        // lstat does not follow links, so a symbolic link with a missing target still counts as a
        // name in use.
        if (::lstat(name.c_str(), &st) != 0) return name;  // a name that cannot be made fails at its creation
    }
}

bool write_temp_file(const std::string& path, const std::string& image, std::string& temp) {
    OsFile file;
    int err = file.create_temp(path, 0666, temp);
    if (err != 0) {
        errno = err;
        return false;
    }
    bool ok = file.write_at(0, image.data(), static_cast<int64_t>(image.size()));
    // The close comes first in the expression, so that it runs after a failed write too; a failure
    // it reports makes the file incomplete.
    ok = file.close() && ok;
    int saved = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        errno = saved;
    }
    return ok;
}

bool rename_over(const std::string& temp, const std::string& path) {
    if (::rename(temp.c_str(), path.c_str()) == 0) return true;
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return false;
}

bool write_file_atomically(const std::string& path, const std::string& image) {
    std::string temp;
    return write_temp_file(path, image, temp) && rename_over(temp, path);
}

}  // namespace dbase
