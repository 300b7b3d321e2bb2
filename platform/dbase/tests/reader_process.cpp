/*
 * Starts a program with its standard output on a pipe, gathers everything it prints, and only then
 * collects its exit status. The order matters: the parent drops its write end before reading, and
 * reads to the end before waiting. A failure on the way leaves the exit code at -1.
 */
#include "reader_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace dbase::test {

ReaderResult run_reader(const std::vector<std::string>& argv) {
    ReaderResult result;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order, so the pipe is copied to standard output before
    // its ends close.
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);

    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t child = 0;
    const int started = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this end stays open the read below never sees the end of the output.
    close(pipe_ends[1]);
    if (started == 0) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(pipe_ends[0], buffer, sizeof buffer);
            if (n > 0) result.output.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR) break;
        }
    }
    close(pipe_ends[0]);
    if (started != 0) return result;

    int status = 0;
    // Waiting before the pipe was drained could hang, with the child blocked on a full pipe.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}

std::string python_reader() { return DBASE_READERS_DIR "/dbf_read.py"; }
std::string perl_reader() { return DBASE_READERS_DIR "/xbase_read.pl"; }

}  // namespace dbase::test
