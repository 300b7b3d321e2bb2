#include "writer_turns.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace ado::detail {
namespace {

// Past the bytes the engine locks (from 1 GiB on, 512 of them).
constexpr off_t kTurnByte = 0x40000000 + 0x1000;

// The lock is taken on a descriptor of the process's own that stays open: closing any
// descriptor of a file would drop the record locks the engine holds on it in this process.
// One descriptor per file, kept for the life of the process.
int turn_descriptor(const std::string& native) {
    static std::mutex guard;
    static std::map<std::pair<dev_t, ino_t>, int> open_files;
    static pid_t owner = ::getpid();
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) return -1;
    std::lock_guard<std::mutex> lock(guard);
    if (owner != ::getpid()) {
        // A forked process shares the descriptions, and so the turns, of its parent. It takes
        // its own before it opens its first database, when it holds no lock yet.
        for (const auto& [file, fd] : open_files) ::close(fd);
        open_files.clear();
        owner = ::getpid();
    }
    const std::pair<dev_t, ino_t> key{st.st_dev, st.st_ino};
    auto found = open_files.find(key);
    if (found != open_files.end()) {
        struct stat kept;
        if (::fstat(found->second, &kept) == 0 && kept.st_nlink > 0) return found->second;
        // That file was deleted and its number given to this one: nobody can open the
        // deleted one any more, so its descriptor can go.
        ::close(found->second);
        open_files.erase(found);
    }
    const int fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) open_files.emplace(key, fd);
    return fd;
}

bool lock_turn(int fd, short type) {
    struct flock request = {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = kTurnByte;
    request.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &request) == 0;
}

}  // namespace

WriterTurns::WriterTurns(const std::string& native_path) : fd_(turn_descriptor(native_path)) {}

bool WriterTurns::Take(std::chrono::steady_clock::time_point deadline) {
    if (fd_ < 0) return true;
    while (!lock_turn(fd_, F_WRLCK)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    held_ = true;
    return true;
}

void WriterTurns::Give() {
    if (!held_) return;
    lock_turn(fd_, F_UNLCK);
    held_ = false;
}

}  // namespace ado::detail
