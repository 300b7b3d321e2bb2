// The state of one running instance as its file holds it, with the one parser and printer of
// those files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kernel::detail {

// A process as the kernel knows it: its id and its start time, so that a later process that
// reuses the id is not taken for it.
struct ProcessId {
    int32_t pid = 0;
    uint64_t start = 0;
};

struct Task {
    int16_t id = 0;
    ProcessId process;
    bool stop = false;
    uint32_t signals = 0;
    std::string name, descr, domain, user;
};

struct InstanceState {
    uint32_t number = 0;
    ProcessId owner;
    int32_t refusal = 0;  // what registrations answer instead of an id; 0: they are taken
    std::string dir, name, user;
    std::vector<Task> tasks;
};

// Whether a text can be kept in a field of the file: no control characters, at most max bytes.
bool storable(std::string_view text, size_t max);

// The state a file holds; nothing for a file that is not whole and well formed.
std::optional<InstanceState> parse_instance(std::string_view text);
std::string print_instance(const InstanceState& state);

}  // namespace kernel::detail
