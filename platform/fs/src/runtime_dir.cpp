// The run-time directory that servers, clients, the kernel stand-in and named system objects
// of one user share.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "qvfs/fs.h"

namespace qvfs {
namespace {

std::string chosen_dir() {
    if (const char* dir = std::getenv("QV_RUNTIME_DIR"); dir != nullptr && *dir != '\0') return dir;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        return std::string(runtime) + "/quorvane";
    }
    return "/tmp/quorvane-" + std::to_string(::geteuid());
}

}  // namespace

std::string runtime_dir() {
    std::string dir = chosen_dir();
    ::mkdir(dir.c_str(), 0700);
    // Others must not be able to plant sockets, lock files or kernel state in it, and /tmp is
    // shared: a directory made by someone else, or a link to one, is not taken.
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0) {
        return {};
    }
    return dir;
}

std::string runtime_subdir(const std::string& name) {
    std::string dir = runtime_dir();
    if (dir.empty()) return dir;
    dir += "/" + name;
    ::mkdir(dir.c_str(), 0700);
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return {};
    return dir;
}

}  // namespace qvfs
