// RXL's registration with the run-time kernel: its identity, its tags and its status posts.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/qvkernel.h"

namespace rxl {

// The kernel variables that name the task, with their defaults.
struct Identity {
  std::string domain = "shared";
  std::string name = "qvapp1";
  std::string user = "qvapp1";
};
Identity read_identity();

class Task {
 public:
  // Registers; registered() tells whether the kernel took it.
  explicit Task(const Identity& identity);
  bool registered() const { return id_ >= 0; }
  int16_t id() const { return id_; }

  // Writes the key's text (or a composed text, which passes through) and then the code.
  void post(const std::string& key_or_text, int32_t code) const;
  bool stop_requested() const;
  // Marks the first tag 0 for a failed run.
  void mark_failed() const;
  // Leaves the kernel; registers again (to report) after a leave. Each answers registered().
  void leave();
  bool register_again();

 private:
  void read_tags();
  int16_t id_ = -1;
  QVK_TASK_INFO info_{};
};

}  // namespace rxl
