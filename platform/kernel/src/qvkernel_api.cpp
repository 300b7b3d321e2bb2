// The flat C functions of the kernel over the registry. Nothing throws across them: an
// allocation failure inside answers as an unusable registry.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "instance_file.h"
#include "kernel/qvkernel.h"
#include "post_line.h"
#include "process_identity.h"
#include "qvkernel_limits.h"
#include "registry.h"
#include "text_case.h"

namespace {

using kernel::detail::InstanceState;
using kernel::detail::Registry;
using kernel::detail::Task;

// What 83 was last given in this process, for 15.
struct Registration {
    std::string application, domain, user;
};
// Guards g_last, which a registration on any thread may replace.
std::mutex g_last_mutex;
std::optional<Registration> g_last;

// The instance that 129 and 130 made current on this thread.
thread_local std::optional<InstanceState> t_current;

// Each value is the tag's offset within a handle and one more than its TagKind, which
// qvk_write_tag relies on.
enum : int32_t { kFirstTag = 1, kStatusTag = 2, kMessageTag = 3 };

// Four numbers are set aside per id: task 5 has 21, 22 and 23, task 6 begins at 25, so handles of
// different tasks never meet.
int32_t tag_handle(int16_t id, int32_t kind) { return id * 4 + kind; }

bool valid(const char* text, size_t max) { return text != nullptr && kernel::detail::storable(text, max); }

// The size counts the terminator: four characters need 5 bytes. A text that does not fit leaves an
// empty buffer, never a cut text.
bool copy_out(const std::string& text, char* buf, int32_t size) {
    if (buf == nullptr || size <= 0) return false;
    if (text.size() + 1 > static_cast<size_t>(size)) {
        buf[0] = '\0';
        return false;
    }
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return true;
}

// Clearing the field first supplies the terminator, as at most 63 of the 64 bytes are copied; a
// longer name is cut.
void put_name(char (&field)[QVK_TAG_NAME_SIZE], const std::string& text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

// Lowest byte first whatever the machine's own order: 258 becomes 2, 1, 0, 0.
void put_u32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The value of a write in the tag's form as the posts file keeps it; nothing when the value
// does not have that form. A text must end within its length, and the length within its
// capacity, which the message tag bounds: nothing beyond that is read.
std::optional<std::string> tag_value(int32_t kind, const void* value) {
    if (kind == kFirstTag) {
        int16_t number;
        // Copied rather than read through a cast pointer, so the caller's value needs no
        // alignment.
        std::memcpy(&number, value, sizeof number);
        return std::to_string(number);
    }
    if (kind == kStatusTag) {
        int32_t number;
        std::memcpy(&number, value, sizeof number);
        return std::to_string(number);
    }
    QVK_TEXT text;
    std::memcpy(&text, value, sizeof text);
    if (text.text == nullptr || text.capacity == 0 || text.capacity > QVK_MESSAGE_CAPACITY || text.length == 0 ||
        text.length > text.capacity) {
        return std::nullopt;
    }
    // The first zero byte must be the last of the length bytes: "ab" needs length 3. A missing or
    // an earlier terminator is refused.
    if (std::memchr(text.text, '\0', text.length) != text.text + text.length - 1) return std::nullopt;
    return std::string(text.text, text.length - 1);
}

int16_t register_task(const char* task, const char* descr, const char* application, const char* domain,
                      const char* user) {
    using namespace kernel::detail;
    if (!valid(task, kTaskMax) || !valid(descr, kDescrMax) || !valid(application, kAppMax) ||
        !valid(domain, kDomainMax) || !valid(user, kUserMax) || *task == '\0') {
        return QVK_E_FAIL;
    }
    // Calls that save or append open the registry with true, those that only read with false.
    std::unique_ptr<Registry> registry = Registry::open(true);
    if (!registry) return QVK_E_FAIL;
    InstanceState* state = registry->by_name(application);
    if (state == nullptr) return QVK_E_NO_INSTANCE;
    if (state->refusal != 0) return static_cast<int16_t>(state->refusal);
    int16_t id = registry->free_task_id();
    if (id == 0) return QVK_E_FAIL;
    Task entry;
    entry.id = id;
    entry.process = current_process();
    entry.name = task;
    entry.descr = descr;
    entry.domain = domain;
    entry.user = user;
    state->tasks.push_back(std::move(entry));
    if (!registry->save(*state)) return QVK_E_FAIL;
    // Noted only after the save, so a failed registration leaves the earlier values for
    // qvk_reregister.
    std::lock_guard<std::mutex> hold(g_last_mutex);
    g_last = Registration{application, domain, user};
    return id;
}

// Makes the first running instance after number current, or none.
int32_t visit_after(uint32_t number, uint32_t* cursor) {
    if (cursor == nullptr) return -1;
    // Dropped before the search, so a scan that finds nothing further, or no registry, leaves no
    // current instance.
    t_current.reset();
    std::unique_ptr<Registry> registry = Registry::open(false);
    if (!registry) return -1;
    for (InstanceState& state : registry->instances()) {
        // The cursor is an instance number, not a position: with 2, 5 and 9 running, 2 leads to 5,
        // and 5 leads to 9 even if 5 has ended meanwhile. This needs instances() in ascending
        // order.
        if (state.number <= number) continue;
        *cursor = state.number;
        // A snapshot that outlives the registry object; the directory, name and record calls
        // answer from it and do not see later changes.
        t_current = std::move(state);
        return 0;
    }
    return -1;
}

// Runs body and turns any exception into failure, whose type is also the return type. Each caller
// passes the value that its function already uses for "no" or "failed".
template <class F>
auto guarded(auto failure, F&& body) noexcept -> decltype(failure) {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

}  // namespace

extern "C" {

int32_t qvk_get_var(const char* name, char* buf, int32_t size) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        if (name == nullptr || *name == '\0') return 0;
        const char* value = std::getenv(("QVK_" + std::string(name)).c_str());
        if (value == nullptr || *value == '\0') {
            // An unset and an empty entry are answered alike, and the buffer, if there is one,
            // becomes an empty text.
            copy_out("", buf, size);
            return 0;
        }
        return copy_out(value, buf, size) ? 1 : 0;
    });
}

int16_t qvk_register(const char* task, const char* descr, const char* application, const char* domain,
                     const char* user) {
    return guarded(int16_t{QVK_E_FAIL}, [&] { return register_task(task, descr, application, domain, user); });
}

int16_t qvk_reregister(const char* task, const char* descr) {
    return guarded(int16_t{QVK_E_FAIL}, [&]() -> int16_t {
        // Works on a copy and releases the lock first: register_task takes the same mutex, which
        // is not recursive, and replaces g_last while these texts are still in use.
        std::optional<Registration> last;
        {
            std::lock_guard<std::mutex> hold(g_last_mutex);
            last = g_last;
        }
        if (!last) return QVK_E_FAIL;
        return register_task(task, descr, last->application.c_str(), last->domain.c_str(), last->user.c_str());
    });
}

int32_t qvk_leave(int16_t id) {
    return guarded(int32_t{-1}, [&]() -> int32_t {
        std::unique_ptr<Registry> registry = Registry::open(true);
        // Without a registry the pair is two nulls, so one test covers that and an unknown id.
        auto [state, task] = registry ? registry->task(id) : std::pair<InstanceState*, Task*>{};
        if (state == nullptr) return -1;
        // Moves or destroys the element task points to; the pointer must not be used after this.
        std::erase_if(state->tasks, [id](const Task& t) { return t.id == id; });
        return registry->save(*state) ? 0 : -1;
    });
}

int32_t qvk_stop_requested(int16_t id) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        std::unique_ptr<Registry> registry = Registry::open(false);
        Task* task = registry ? registry->task(id).second : nullptr;
        // An unknown id or an unusable registry also answers 0, so 0 does not prove that the task
        // is registered.
        return task != nullptr && task->stop ? 1 : 0;
    });
}

int32_t qvk_task_info(int16_t id, QVK_TASK_INFO* info) {
    return guarded(int32_t{-1}, [&]() -> int32_t {
        if (info == nullptr) return -1;
        std::unique_ptr<Registry> registry = Registry::open(false);
        Task* task = registry ? registry->task(id).second : nullptr;
        if (task == nullptr) return -1;
        info->first_tag = tag_handle(id, kFirstTag);
        info->status_tag = tag_handle(id, kStatusTag);
        info->message_tag = tag_handle(id, kMessageTag);
        put_name(info->first_name, task->name + ".FIRST");
        put_name(info->status_name, task->name + ".STATUS");
        put_name(info->message_name, task->name + ".MESSAGE");
        return 0;
    });
}

int32_t qvk_write_tag(int16_t id, const int32_t* tag, int32_t count, const void* value) {
    return guarded(int32_t{-1}, [&]() -> int32_t {
        if (count != 1 || tag == nullptr || value == nullptr || id < 1) return -1;
        // For task 5, tag 22 gives 2, the status tag; 25, a tag of task 6, gives 5 and is refused.
        const int32_t kind = *tag - id * 4;
        if (kind < kFirstTag || kind > kMessageTag) return -1;
        std::optional<std::string> text = tag_value(kind, value);
        if (!text) return -1;
        std::unique_ptr<Registry> registry = Registry::open(true);
        auto [state, task] = registry ? registry->task(id) : std::pair<InstanceState*, Task*>{};
        if (state == nullptr) return -1;
        kernel::Post post{id, task->name, static_cast<kernel::TagKind>(kind - 1), *text};
        return registry->append_post(state->number, kernel::detail::post_line(post)) ? 0 : -1;
    });
}

int32_t qvk_signal_task(int16_t id, const char* name) {
    return guarded(int32_t{-1}, [&]() -> int32_t {
        if (name == nullptr) return -1;
        std::unique_ptr<Registry> registry = Registry::open(true);
        InstanceState* state = registry ? registry->task(id).first : nullptr;
        if (state == nullptr) return -1;
        bool found = false;
        for (Task& task : state->tasks) {
            if (!kernel::detail::same_name(task.name, name)) continue;
            // A count, not a flag: two signals raise it by 2. Every task of that name in the
            // instance gets one, the caller's own included.
            ++task.signals;
            found = true;
        }
        return found && registry->save(*state) ? 0 : -1;
    });
}

int32_t qvk_first_instance(uint32_t* cursor) {
    // Instance numbers start at 1, as the parser refuses 0, so 0 comes before them all.
    return guarded(int32_t{-1}, [&] { return visit_after(0, cursor); });
}

int32_t qvk_next_instance(uint32_t* cursor) {
    // The old number is passed by value, so writing the new one through the same cursor does not
    // disturb the search.
    return guarded(int32_t{-1}, [&] { return cursor == nullptr ? -1 : visit_after(*cursor, cursor); });
}

int32_t qvk_end_instance(void) {
    t_current.reset();
    return 0;
}

int32_t qvk_instance_dir(int32_t, char* buf, int32_t size) {
    return guarded(int32_t{-1}, [&] { return t_current && copy_out(t_current->dir, buf, size) ? 0 : -1; });
}

int32_t qvk_instance_name(char* buf, int32_t size) {
    return guarded(int32_t{-1}, [&] { return t_current && copy_out(t_current->name, buf, size) ? 0 : -1; });
}

// The record must have room for all 312 bytes, as the whole of it is cleared first.
int32_t qvk_instance_record(int32_t, uint8_t* record) {
    if (record == nullptr || !t_current) return -1;
    std::memset(record, 0, QVK_INSTANCE_RECORD_SIZE);
    put_u32(record, t_current->number);
    put_u32(record + 4, static_cast<uint32_t>(t_current->owner.pid));
    const std::string& user = t_current->user;
    // At most 312 - 52 - 1 = 259 bytes are copied, so the last byte stays zero and ends the name.
    std::memcpy(record + QVK_RECORD_USER_AT, user.data(),
                std::min(user.size(), size_t{QVK_INSTANCE_RECORD_SIZE - QVK_RECORD_USER_AT - 1}));
    return 0;
}

}  // extern "C"
