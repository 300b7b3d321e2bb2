// The owner's side of a running application instance, as the run-time system holds it: the
// stand-in program qvruntime and the tests start instances, watch their tasks and posts, ask
// tasks to stop and wait for signals.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kernel {

struct TaskEntry {
    int16_t id = 0;
    int32_t pid = 0;
    std::string name, descr, domain, user;
    bool stop = false;
};

enum class TagKind { first, status, message };

// One write of a task into one of its tags, in the order they were made. A number is given in
// decimal.
struct Post {
    int16_t task_id = 0;
    std::string task;
    TagKind tag = TagKind::status;
    std::string value;
    bool operator==(const Post&) const = default;
};

// The posts of the running instance of that number, as any process may read them.
std::vector<Post> instance_posts(uint32_t number);

class StartRefused : public std::runtime_error {
public:
    enum class Reason { name_live, bad_text, registry };
    StartRefused(Reason reason, const std::string& what) : std::runtime_error(what), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

class Instance {
public:
    // Starts an instance of the application name (at most 31 characters) in dir (at most 259)
    // for user (at most 31); StartRefused while an instance of that name (case ignored) runs,
    // for a text over its limit or holding control characters, and when the kernel's state
    // cannot be written. The instance ends with the object, or with its process.
    Instance(const std::string& dir, const std::string& name, const std::string& user);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    uint32_t number() const { return number_; }

    // Asks the task to stop; false when no running task of this instance has the id.
    bool request_stop(int16_t id);
    // From now on registrations answer code instead of an id (0 takes them again).
    bool refuse_registrations(int32_t code);
    // The running tasks, in the order they registered.
    std::vector<TaskEntry> tasks() const;
    std::vector<Post> posts() const;
    // Waits up to timeout_ms for a signal to a task of that name (case ignored) and takes it:
    // true when one came.
    bool wait_signal(const std::string& task, int32_t timeout_ms);

private:
    uint32_t number_ = 0;
};

}  // namespace kernel
