/*
 * Gives the process that owns an instance its side of the kernel state. An Instance remembers only
 * its number: each operation opens the registry afresh, finds the state by that number and lets go
 * of the lock when done, so tasks in other processes can work in between. The constructor
 * publishes the instance and the destructor withdraws it; in between, stop requests and refusals
 * go out to the tasks, and their posts and signals come back.
 */
#include "kernel/runtime.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "instance_file.h"
#include "post_line.h"
#include "process_identity.h"
#include "qvkernel_limits.h"
#include "registry.h"
#include "text_case.h"

namespace kernel {
namespace {

using detail::Registry;

std::unique_ptr<Registry> open_for_writing() {
    std::unique_ptr<Registry> registry = Registry::open(true);
    // Only the constructor reports this by throwing; the other operations answer false or an empty
    // list.
    if (!registry) throw StartRefused(StartRefused::Reason::registry, "the kernel's state cannot be used");
    return registry;
}

}  // namespace

Instance::Instance(const std::string& dir, const std::string& name, const std::string& user) {
    if (name.empty() || !detail::storable(name, detail::kAppMax) || !detail::storable(user, detail::kUserMax) ||
        !detail::storable(dir, detail::kDirMax)) {
        throw StartRefused(StartRefused::Reason::bad_text, "an instance's directory, name or user is too long");
    }
    std::unique_ptr<Registry> registry = open_for_writing();
    // The name check, the choice of number and the save happen under one exclusive lock, so two
    // starts at once cannot both take the same name or number.
    if (registry->by_name(name) != nullptr) {
        throw StartRefused(StartRefused::Reason::name_live, "an instance of " + name + " is running");
    }
    detail::InstanceState state;
    state.number = registry->free_number();
    state.owner = detail::current_process();
    state.dir = dir;
    state.name = name;
    state.user = user;
    // Whatever a dead or malformed instance of the number left goes.
    registry->remove(state.number);
    if (!registry->save(state)) throw StartRefused(StartRefused::Reason::registry, "the instance cannot be written");
    number_ = state.number;
}

Instance::~Instance() {
    std::unique_ptr<Registry> registry = Registry::open(true);
    if (registry && registry->by_number(number_) != nullptr) registry->remove(number_);
}

bool Instance::request_stop(int16_t id) {
    std::unique_ptr<Registry> registry = Registry::open(true);
    if (!registry) return false;
    auto [state, task] = registry->task(id);
    // task() searches all instances, so this check keeps one instance from stopping a task of
    // another.
    if (state == nullptr || state->number != number_) return false;
    task->stop = true;
    return registry->save(*state);
}

bool Instance::refuse_registrations(int32_t code) {
    std::unique_ptr<Registry> registry = Registry::open(true);
    detail::InstanceState* state = registry ? registry->by_number(number_) : nullptr;
    if (state == nullptr) return false;
    state->refusal = code;
    return registry->save(*state);
}

std::vector<TaskEntry> Instance::tasks() const {
    std::vector<TaskEntry> out;
    // A shared lock is enough, as load() leaves dead tasks out of the snapshot even when it may
    // not rewrite the file.
    std::unique_ptr<Registry> registry = Registry::open(false);
    detail::InstanceState* state = registry ? registry->by_number(number_) : nullptr;
    if (state == nullptr) return out;
    for (const detail::Task& task : state->tasks) {
        out.push_back({task.id, task.process.pid, task.name, task.descr, task.domain, task.user, task.stop});
    }
    return out;
}

std::vector<Post> Instance::posts() const { return instance_posts(number_); }

std::vector<Post> instance_posts(uint32_t number) {
    std::vector<Post> out;
    std::unique_ptr<Registry> registry = Registry::open(false);
    // Posts are read only while the instance is live. Reading does not consume them: a later call
    // returns the same posts again, with whatever was added.
    if (!registry || registry->by_number(number) == nullptr) return out;
    std::ifstream in(registry->posts_path(number), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (std::optional<Post> post = detail::parse_post(line)) out.push_back(std::move(*post));
    }
    return out;
}

bool Instance::wait_signal(const std::string& task_name, int32_t timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // The registry goes out of scope before the sleep below. Holding its lock there would keep
        // a signalling task from ever recording its signal.
        if (std::unique_ptr<Registry> registry = Registry::open(true)) {
            if (detail::InstanceState* state = registry->by_number(number_)) {
                for (detail::Task& task : state->tasks) {
                    if (task.signals == 0 || !detail::same_name(task.name, task_name)) continue;
                    // However many signals have gathered on this task, they answer one wait.
                    task.signals = 0;
                    registry->save(*state);
                    return true;
                }
            }
        }
        // The deadline is tested after the look, so a timeout of 0 still looks once.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace kernel
