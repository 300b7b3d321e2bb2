// The debug log. It used to be one fixed file that every user shared; it now lives in a
// directory of the user's own, and a file there that is not the user's is refused.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "debug_log.h"
#include "format.h"

namespace {

FILE* g_log = nullptr;
bool g_failed = false;

// A directory that exists, is no link, belongs to this user and only this user may enter.
bool private_dir(const std::string& dir) {
    struct stat st;
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

std::string log_dir() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && private_dir(runtime)) return runtime;
    std::string dir = "/tmp/qv-" + std::to_string(::geteuid());
    ::mkdir(dir.c_str(), 0700);
    return private_dir(dir) ? dir : std::string();
}

FILE* open_log() {
    std::string dir = log_dir();
    if (dir.empty()) return nullptr;
    std::string path = dir + "/idebug.out";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    struct stat st;
    // Checked before the file is emptied, so another user's file is never touched.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        ::fchmod(fd, 0600) != 0 || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    FILE* f = ::fdopen(fd, "w");
    if (f == nullptr) ::close(fd);
    return f;
}

}  // namespace

extern "C" int32_t debug_log(const char* format, ...) {
    if (g_log == nullptr && !g_failed) {
        g_log = open_log();
        g_failed = g_log == nullptr;
    }
    if (g_log == nullptr || format == nullptr) return 0;
    char line[4096];
    va_list args;
    va_start(args, format);
    int32_t n = format_vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n <= 0) return 0;
    if (std::fputs(line, g_log) < 0 || std::fflush(g_log) != 0) return 0;
    return n;
}
