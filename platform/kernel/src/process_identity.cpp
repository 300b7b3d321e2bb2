#include "process_identity.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace kernel::detail {
namespace {

// The state letter and start time of /proc/<pid>/stat: after the command name in parentheses
// (which may hold anything, so the last ')' ends it), field 3 is the state and field 22 the
// start time in clock ticks since boot.
bool read_stat(int32_t pid, char& state, uint64_t& start) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return false;
    unsigned long long ticks = 0;
    char letter = 0;
    if (std::sscanf(stat.c_str() + close + 1,
                    " %c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu", &letter,
                    &ticks) != 2) {
        return false;
    }
    state = letter;
    start = ticks;
    return true;
}

}  // namespace

ProcessId current_process() {
    ProcessId self;
    self.pid = static_cast<int32_t>(::getpid());
    char state = 0;
    read_stat(self.pid, state, self.start);
    return self;
}

bool alive(const ProcessId& process) {
    char state = 0;
    uint64_t start = 0;
    if (process.pid <= 0 || !read_stat(process.pid, state, start)) return false;
    return start == process.start && state != 'Z' && state != 'X';
}

}  // namespace kernel::detail
