#include "rxl_run.h"

#include <cstdio>
#include <memory>
#include <string>

#include "com/named_mutex.h"
#include "format_checked.h"
#include "logic_copy.h"
#include "msg_catalogue.h"
#include "path.h"
#include "plain_name.h"
#include "program_spawn.h"
#include "qvfs/fs.h"
#include "rxl_task.h"

namespace rxl {
namespace {

constexpr uint32_t kMutexStepMs = 1000;
constexpr size_t kTextCapacity = 1024;

using PathPtr = std::unique_ptr<PATHREC, decltype(&path_free)>;

// A file of the domain's rxl directory, with its last status.
struct LogicFile {
  PathPtr path{nullptr, &path_free};
  std::string windows, native;

  bool set(const PATHREC& dir, const std::string& name) {
    path.reset(path_copy(&dir));
    if (!path || path_set_file(path.get(), name.c_str()) != 0) return false;
    char text[kTextCapacity];
    if (path_to_string(path.get(), text, sizeof text) == nullptr) return false;
    windows = text;
    return qvfs::to_native(windows, native);
  }
  // Takes the file's status (and its time) as it is now.
  bool plain_file() const { return path_status(path.get()) == 0; }
};

struct LogicFiles {
  LogicFile program, copy, program_manifest, copy_manifest;
};

bool make_files(const std::string& domain, LogicFiles& files) {
  PathPtr dir(path_set_dir(nullptr, "{QVAPP}"), &path_free);
  if (!dir || path_append_dir(dir.get(), domain.c_str()) != 0 || path_append_dir(dir.get(), "rxl") != 0) return false;
  const std::string program = "c" + domain, copy = "c" + domain + "1";
  return files.program.set(*dir, program) && files.copy.set(*dir, copy) &&
         files.program_manifest.set(*dir, program + ".manifest") && files.copy_manifest.set(*dir, copy + ".manifest");
}

// Takes the mutex of this application and domain, asking the kernel between attempts whether
// the task is to stop. An owner that died without releasing leaves it to the next waiter.
std::unique_ptr<com::NamedMutex> take_mutex(const Task& task, const std::string& name) {
  while (!task.stop_requested()) {
    task.post("MXWAIT", 1);
    std::unique_ptr<com::NamedMutex> mutex;
    try {
      mutex = std::make_unique<com::NamedMutex>(name);
    } catch (...) {
      return nullptr;
    }
    if (mutex->wait(kMutexStepMs) != com::NamedMutex::Wait::timeout) return mutex;
  }
  return nullptr;
}

std::string copy_error(const std::string& path) {
  char text[kTextCapacity];
  format_checked(text, sizeof text, "%s:  %s", "ss", msg_text("RXLCOPYERR"), path.c_str());
  return text;
}

// Looked at under the mutex, so that a copy another start has just made counts.
bool copy_is_current(const LogicFiles& files) {
  if (!files.copy.plain_file()) return false;
  char clock[9];
  const int64_t copy_time = path_time_string(files.copy.path.get(), clock, sizeof clock);
  const int64_t program_time = path_time_string(files.program.path.get(), clock, sizeof clock);
  return copy_time >= program_time;
}

// Brings the copy and its manifest up to date; false with the text to report.
bool refresh_copy(const Task& task, LogicFiles& files, std::string& error) {
  if (copy_is_current(files)) return true;
  task.post("RXLCOPY", 1);
  if (!replace_with_copy(files.program.native, files.copy.native)) {
    error = copy_error(files.program.windows);
    return false;
  }
  path_delete(files.copy_manifest.path.get());
  if (files.program_manifest.plain_file() &&
      !replace_with_copy(files.program_manifest.native, files.copy_manifest.native)) {
    error = copy_error(files.program_manifest.windows);
    return false;
  }
  return true;
}

int fail(Task& task, const std::string& status) {
  task.post(status, 0);
  task.mark_failed();
  task.leave();
  return 1;
}

// Checks, copies and starts under the mutex; the copy starts after the task has left.
int start_logic(Task& task, const Identity& identity) {
  LogicFiles files;
  if (!make_files(identity.domain, files)) return fail(task, "NOMEMORY");
  std::unique_ptr<com::NamedMutex> mutex = take_mutex(task, "QVRXL_" + identity.name + identity.domain);
  if (!mutex) {
    task.mark_failed();
    task.leave();
    return 1;
  }
  if (!files.program.plain_file()) {
    mutex->release();
    return fail(task, std::string(msg_text("NORXLPPEXE")) + files.program.windows);
  }
  std::string error;
  if (!refresh_copy(task, files, error)) {
    mutex->release();
    std::printf("RXL: %s\n", error.c_str());
    std::fflush(stdout);
    return fail(task, error);
  }
  mutex->release();
  task.leave();
  if (spawn_program(files.copy.native, kSpawnNoWait) == 0) return 0;
  if (!task.register_again()) return 1;
  return fail(task, "SPAWNFAIL");
}

}  // namespace

int run() {
  msg_set_kernel_absent(0);
  msg_init("rxl");
  const Identity identity = read_identity();
  Task task(identity);
  if (!task.registered()) {
    char text[kTextCapacity];
    format_checked(text, sizeof text, msg_text("NOID"), "d", static_cast<int32_t>(task.id()));
    std::printf("%s\n", text);
    return 1;
  }
  task.post("START", 3);
  for (const std::string* value : {&identity.domain, &identity.name}) {
    if (!rxltools::plain_name(*value)) return fail(task, std::string(msg_text("BADNAME")) + *value);
  }
  return start_logic(task, identity);
}

}  // namespace rxl
