// File status, the text line reader and whole-file replacement.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "qvfs/fs.h"

namespace qvfs {

FileInfo file_info(const std::string& native) {
    FileInfo info;
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) return info;
    // Everything that is not a directory, devices and sockets included, counts as a file.
    info.kind = S_ISDIR(st.st_mode) ? Kind::directory : Kind::file;
    info.mtime = static_cast<int64_t>(st.st_mtime);
    info.size = static_cast<uint64_t>(st.st_size);
    info.writable = ::access(native.c_str(), W_OK) == 0;
    return info;
}

bool read_line(std::FILE* stream, char* buf, size_t size, bool* ended) {
    if (ended != nullptr) *ended = false;
    if (size == 0) return false;
    size_t n = 0;
    bool any = false;
    // One byte is kept for the terminator. With size 4, "abc\n" gives "abc" with ended false, and
    // the next call gives an empty piece with ended true.
    while (n + 1 < size) {
        int c = std::getc(stream);
        if (c == EOF) break;
        any = true;
        if (c == '\n') {
            if (ended != nullptr) *ended = true;
            break;
        }
        if (c == '\r') {
            int next = std::getc(stream);
            if (next == '\n') {
                if (ended != nullptr) *ended = true;
                break;
            }
            // A lone CR is kept as text, so the character read after it goes back to the stream.
            if (next != EOF) std::ungetc(next, stream);
        }
        buf[n++] = static_cast<char>(c);
    }
    buf[n] = '\0';
    return any;
}

bool replace_file(const std::string& native, std::string_view contents) {
    static std::atomic<unsigned> counter{0};
    // The process id and the counter keep temporary names apart between processes and threads.
    // Being in the same directory keeps the rename within one file system, where it replaces the
    // old file in one step.
    std::string temp = native + ".tmp" + std::to_string(::getpid()) + "_" +
                       std::to_string(counter.fetch_add(1));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < contents.size()) {
        ssize_t w = ::write(fd, contents.data() + done, contents.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            ok = false;
        } else {
            done += static_cast<size_t>(w);
        }
    }
    // close can report a write error that write did not, so it is checked before the rename.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), native.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace qvfs
