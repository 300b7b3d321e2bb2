/*
 * Keeps the per-instance state files and guards them with a lock on one file, held for as long as
 * the Registry object lives. open() takes the lock before load() fills instances_, so a caller
 * works on a snapshot that other users of the lock cannot change meanwhile. The lookups hand out
 * pointers into that snapshot; a change made through them reaches the disk only when save() is
 * called. remove() and append_post() touch files alone and leave instances_ as it was.
 */
#include "registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>

#include "process_identity.h"
#include "qvfs/fs.h"
#include "text_case.h"

namespace kernel::detail {
namespace {

constexpr std::string_view kPrefix = "instance-";

// The instance number of a file name "instance-<n>"; 0 for any other name.
uint32_t number_of(std::string_view name) {
    if (name.substr(0, kPrefix.size()) != kPrefix) return 0;
    name.remove_prefix(kPrefix.size());
    uint32_t number = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The end check drops "instance-3.posts", which the listing pattern in load() also matches. A
    // leading zero is refused so that each number has one file name: "instance-03" would otherwise
    // count as 3 and load() would read instance-3 twice.
    if (error != std::errc() || end != name.data() + name.size() || name.empty() || name[0] == '0') return 0;
    return number;
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::unique_ptr<Registry> Registry::open(bool write) {
    std::string dir = qvfs::runtime_subdir("kernel");
    if (dir.empty()) return nullptr;
    int fd = ::open((dir + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    struct flock lock {};
    lock.l_type = write ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    int rc;
    do {
        // The lock belongs to this open file, not to the process, so two Registry objects in one
        // process exclude each other too. Opening a second one for writing while the same thread
        // still holds the first would wait forever.
        rc = ::fcntl(fd, F_OFD_SETLKW, &lock);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<Registry> registry(new Registry(std::move(dir), fd, write));
    registry->load();
    return registry;
}

Registry::Registry(std::string dir, int lock_fd, bool write) : dir_(std::move(dir)), lock_fd_(lock_fd), write_(write) {}

// Closing the descriptor releases the lock, so pointers taken from instances_ and the right to
// change the files end together.
Registry::~Registry() { ::close(lock_fd_); }

std::string Registry::instance_path(uint32_t number) const {
    return dir_ + "/" + std::string(kPrefix) + std::to_string(number);
}

std::string Registry::posts_path(uint32_t number) const { return instance_path(number) + ".posts"; }

void Registry::load() {
    std::vector<qvfs::DirEntry> entries;
    qvfs::list_directory(dir_, "instance-*", entries);
    for (const qvfs::DirEntry& entry : entries) {
        uint32_t number = number_of(entry.name);
        if (number == 0 || entry.is_dir) continue;
        // A file that cannot be read gives empty text and is skipped like a malformed one, without
        // being deleted.
        std::optional<InstanceState> state = parse_instance(read_all(instance_path(number)));
        if (!state || state->number != number) continue;
        if (!alive(state->owner)) {
            // A reader holds only the shared lock, so it just leaves the dead instance out; the
            // next writer deletes its files.
            if (write_) remove(number);
            continue;
        }
        size_t before = state->tasks.size();
        std::erase_if(state->tasks, [](const Task& task) { return !alive(task.process); });
        if (write_ && state->tasks.size() != before) save(*state);
        instances_.push_back(std::move(*state));
    }
    std::sort(instances_.begin(), instances_.end(),
              [](const InstanceState& a, const InstanceState& b) { return a.number < b.number; });
}

InstanceState* Registry::by_name(std::string_view name) {
    for (InstanceState& state : instances_) {
        if (same_name(state.name, name)) return &state;
    }
    return nullptr;
}

InstanceState* Registry::by_number(uint32_t number) {
    for (InstanceState& state : instances_) {
        if (state.number == number) return &state;
    }
    return nullptr;
}

std::pair<InstanceState*, Task*> Registry::task(int16_t id) {
    for (InstanceState& state : instances_) {
        for (Task& task : state.tasks) {
            if (task.id == id) return {&state, &task};
        }
    }
    return {nullptr, nullptr};
}

int16_t Registry::free_task_id() const {
    // One slot for each id from 0 to 32767. Slot 0 is never given out because 0 is the answer for
    // "none free"; with 1, 2 and 4 in use the result is 3.
    std::vector<bool> used(32768, false);
    for (const InstanceState& state : instances_) {
        for (const Task& task : state.tasks) used[static_cast<size_t>(task.id)] = true;
    }
    for (size_t id = 1; id < used.size(); ++id) {
        if (!used[id]) return static_cast<int16_t>(id);
    }
    return 0;
}

uint32_t Registry::free_number() const {
    uint32_t number = 1;
    // instances_ is in number order.
    for (const InstanceState& state : instances_) {
        // With instances 1, 2 and 4 the candidate goes from 1 to 2 to 3, and 4 no longer matches,
        // so 3 is free.
        if (state.number == number) ++number;
    }
    return number;
}

bool Registry::save(const InstanceState& state) {
    return qvfs::replace_file(instance_path(state.number), print_instance(state));
}

void Registry::remove(uint32_t number) {
    ::unlink(instance_path(number).c_str());
    ::unlink(posts_path(number).c_str());
}

bool Registry::append_post(uint32_t number, std::string_view line) {
    int fd = ::open(posts_path(number).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    std::string whole = std::string(line) + "\n";
    // The line and its newline go out in one write on an append descriptor, so lines from several
    // writers do not mix.
    bool ok = ::write(fd, whole.data(), whole.size()) == static_cast<ssize_t>(whole.size());
    ::close(fd);
    return ok;
}

}  // namespace kernel::detail
