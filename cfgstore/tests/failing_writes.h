// Runs a piece of a test in a child process whose file writes can be made to fail, as on a
// full disk: the work is handed a switch that sets the child's file-size limit to limit bytes
// (false: writes at or past it fail; 0 by default, so that every write fails) and back (true).
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

using WritesSwitch = std::function<void(bool work)>;

// True when the child ran the work and the work answered true.
inline bool in_child_with_failing_writes(const std::function<bool(const WritesSwitch&)>& work,
                                         rlim_t limit = 0) {
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit bound{};
        getrlimit(RLIMIT_FSIZE, &bound);
        const rlim_t normal = bound.rlim_cur;
        const WritesSwitch writes = [&](bool allowed) {
            bound.rlim_cur = allowed ? normal : limit;
            setrlimit(RLIMIT_FSIZE, &bound);
        };
        _exit(work(writes) ? 0 : 1);
    }
    int status = -1;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}
