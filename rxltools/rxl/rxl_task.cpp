/*
 * Reads the task's identity from kernel variables, registers with it and carries the task's later
 * calls to the kernel. Everything hangs on id_: while it is negative, posts, stop checks and
 * leaving do not reach the kernel. The tags are kept in info_ and belong to the current id_, so
 * they are read anew after registering again.
 */
#include "rxl_task.h"

#include "msg_catalogue.h"

namespace rxl {
namespace {

const char* const kTaskName = "rxl";
const char* const kDescription = "Compiled Math and Logic";
// The kernel keeps each variable in 16 bytes with its terminator.
constexpr int32_t kVariableSize = 16;
constexpr uint16_t kMessageCapacity = 256;

void read_variable(const char* name, std::string& value) {
  char buffer[kVariableSize] = {};
  // A zero answer leaves value alone, so the default from Identity stands.
  if (qvk_get_var(name, buffer, sizeof buffer) != 0) value = buffer;
}

}  // namespace

Identity read_identity() {
  Identity identity;
  read_variable("QVDOMAIN", identity.domain);
  read_variable("QVNAME", identity.name);
  read_variable("QVUSER", identity.user);
  return identity;
}

Task::Task(const Identity& identity) {
  id_ = qvk_register(kTaskName, kDescription, identity.name.c_str(), identity.domain.c_str(), identity.user.c_str());
  read_tags();
}

void Task::read_tags() {
  if (registered()) qvk_task_info(id_, &info_);
}

void Task::post(const std::string& key_or_text, int32_t code) const {
  if (!registered()) return;
  std::string text = msg_text(key_or_text.c_str());
  // A text of 300 characters is cut to 255, which leaves room for the terminator counted in the
  // length below.
  if (text.size() >= kMessageCapacity) text.resize(kMessageCapacity - 1);
  const QVK_TEXT message{text.c_str(), kMessageCapacity, static_cast<uint16_t>(text.size() + 1)};
  qvk_write_tag(id_, &info_.message_tag, 1, &message);
  qvk_write_tag(id_, &info_.status_tag, 1, &code);
}

bool Task::stop_requested() const { return registered() && qvk_stop_requested(id_) != 0; }

void Task::mark_failed() const {
  if (!registered()) return;
  const int16_t failed = 0;
  qvk_write_tag(id_, &info_.first_tag, 1, &failed);
}

void Task::leave() {
  if (registered()) qvk_leave(id_);
}

bool Task::register_again() {
  id_ = qvk_reregister(kTaskName, kDescription);
  read_tags();
  return registered();
}

}  // namespace rxl
