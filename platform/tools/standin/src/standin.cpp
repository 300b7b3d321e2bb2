#include "standin/standin.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "qvfs/fs.h"

namespace standin {

std::string own_path() {
    char path[4096];
    // readlink adds no terminator, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

std::string own_directory() {
    std::string path = own_path();
    return path.substr(0, path.rfind('/'));
}

bool append_locked(const std::string& path, std::string_view text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Zero start and length cover the whole file, however far it grows. The lock is held until
    // close, across partial writes.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLKW, &lock);
    } while (rc != 0 && errno == EINTR);
    bool ok = rc == 0;
    while (ok && !text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) text.remove_prefix(static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

void record_call(int argc, char** argv) {
    std::string record = "call\n";
    char cwd[4096];
    record += "cwd " + std::string(::getcwd(cwd, sizeof cwd) != nullptr ? cwd : "?") + "\n";
    for (int i = 0; i < argc; ++i) record += "arg " + std::string(argv[i]) + "\n";
    for (const char* name : {"QORV", "QVAPP", "QVCOMPILE", "PATH", "INCLUDE", "LIB", "QVOUTPUTHOST"}) {
        if (const char* value = std::getenv(name)) record += "env " + std::string(name) + "=" + value + "\n";
    }
    // One append carries everything from "call" to "end"; the exit line is a separate append, so
    // other processes' records may stand between them.
    append_locked(own_path() + ".calls", record + "end\n");
}

int finish(int code) {
    const std::string self = own_path();
    std::ifstream steer(self + ".steer", std::ios::binary);
    // Lines take effect in file order, and an exit line does not stop the reading: "exit 3" then
    // "stdout x" prints x and returns 3. The last exit line wins.
    for (std::string line; std::getline(steer, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("exit ", 0) == 0) {
            code = std::atoi(line.c_str() + 5);
        } else if (line.rfind("sleep ", 0) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(line.c_str() + 6)));
        } else if (line.rfind("stdout ", 0) == 0) {
            // The flush follows at once because a later signal line would kill the process with
            // the text still buffered.
            std::printf("%s\n", line.c_str() + 7);
            std::fflush(stdout);
        } else if (line == "signal") {
            std::raise(SIGKILL);
        }
    }
    append_locked(self + ".calls", "exit " + std::to_string(code) + "\n");
    return code;
}

bool parse_options(int argc, char** argv, std::string_view letters, std::map<char, std::string>& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.size() < 2 || arg[0] != '-') return false;
        char letter = static_cast<char>(arg[1] >= 'A' && arg[1] <= 'Z' ? arg[1] - 'A' + 'a' : arg[1]);
        if (letters.find(letter) == std::string_view::npos) return false;
        // A letter without a value stores an empty string, and a repeated letter replaces the
        // earlier value: "-Ax -ay" leaves "y" under 'a'.
        options[letter] = std::string(arg.substr(2));
    }
    return true;
}

std::string native(std::string_view path) {
    std::string out;
    return qvfs::to_native(path, out) ? out : std::string(path);
}

}  // namespace standin
