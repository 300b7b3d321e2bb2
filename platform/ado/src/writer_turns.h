// Turns of the writers of one database file, across processes. The engine's busy wait is no
// queue: a process that commits and writes again at once takes the lock back before a waiting
// process next looks, and the waiter fails after its busy timeout. A writer therefore first
// takes its turn, an exclusive lock on one byte of the file that the engine never locks, and
// holds it only while it waits for the engine's write lock, so a writer coming back waits
// behind the one already waiting.
#pragma once

#include <chrono>
#include <string>

namespace ado::detail {

class WriterTurns {
public:
    // The turns of the file at the native path; none (every Take succeeds at once) when the
    // file cannot be opened for writing.
    explicit WriterTurns(const std::string& native_path);

    // Waits for the turn until the deadline; false when it did not come.
    bool Take(std::chrono::steady_clock::time_point deadline);
    void Give();

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace ado::detail
