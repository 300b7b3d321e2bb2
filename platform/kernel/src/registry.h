// The kernel's state under the run-time directory: one file per running instance,
// kernel/instance-<n>, beside kernel/instance-<n>.posts, which collects the tag writes of its
// tasks. Opened under an open-file-description lock of kernel/lock (shared for reading,
// exclusive for a change); files are replaced through a temporary file and a rename.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "instance_file.h"

namespace kernel::detail {

class Registry {
public:
    // Nothing when the run-time directory or the lock cannot be used.
    static std::unique_ptr<Registry> open(bool write);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The running instances in number order, without the tasks that have died. A malformed
    // file is no instance. When the registry is open for writing, the files of dead owners are
    // removed and dead tasks dropped from their files.
    std::vector<InstanceState>& instances() { return instances_; }
    InstanceState* by_name(std::string_view name);  // case ignored
    InstanceState* by_number(uint32_t number);
    // The instance and the task of a task id; both null when no running task has it.
    std::pair<InstanceState*, Task*> task(int16_t id);
    // The lowest task id that no running instance uses, 0 when all are taken.
    int16_t free_task_id() const;
    uint32_t free_number() const;

    bool save(const InstanceState& state);
    void remove(uint32_t number);
    bool append_post(uint32_t number, std::string_view line);
    std::string posts_path(uint32_t number) const;

private:
    Registry(std::string dir, int lock_fd, bool write);
    std::string instance_path(uint32_t number) const;
    void load();

    std::string dir_;
    int lock_fd_;
    bool write_;
    std::vector<InstanceState> instances_;
};

}  // namespace kernel::detail
