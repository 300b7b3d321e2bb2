/*
 * Starts programs for COM clients, either on a thread of their own or on the caller's, and reports
 * their exit as an event. Each launch first becomes a LaunchRecord, which record_for refuses to
 * build for a missing program or an oversized text; the record then passes by ownership to
 * LaunchThreadProc. The installation directory is shared between threads, so it is read and
 * written under fields_mutex_.
 */
#include "CLauncher.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <latch>
#include <thread>

#include "LaunchRecord.h"
#include "LaunchThreadProc.h"
#include "NormalizePath.h"
#include "ProgramExists.h"
#include "RewriteArguments.h"
#include "ServerEnvironment.h"
#include "command_line.h"

namespace launcher {
namespace {

bool fits(const std::string &text) { return text.size() <= max_path_text; }

}  // namespace

CLauncher::CLauncher() { SetCurQORV({}); }

std::string CLauncher::installation() const {
  std::lock_guard guard(fields_mutex_);
  return installation_;
}

// An empty path takes QORV from the server environment, or empty text if unset, without writing it
// back. A given path is normalised, or kept as it stands if that yields nothing, and stored in the
// environment too.
com::HResult CLauncher::SetCurQORV(const std::string &qorv) {
  std::string installation;
  if (qorv.empty()) {
    installation = ServerEnvironment::instance().get("QORV").value_or("");
  } else {
    NormalizePath(qorv, installation);
    if (installation.empty()) installation = qorv;
    ServerEnvironment::instance().set("QORV", installation);
  }
  std::lock_guard guard(fields_mutex_);
  installation_ = installation;
  return com::S_OK;
}

int32_t CLauncher::IsProgramExisting(const std::string &program) {
  return ProgramExists(installation(), program) ? 0 : 2;
}

std::unique_ptr<LaunchRecord> CLauncher::record_for(const std::string &program, const std::string &arguments) {
  std::string installation = this->installation();
  // Texts and lines that do not fit are refused: a cut one would start another command.
  if (!fits(program) || !fits(arguments) || !ProgramExists(installation, program)) return nullptr;
  // Counts the joined line, not just its parts: lengths of 20, 10 and 100 make 20 + 5 + 10 + 1 +
  // 100 = 136.
  if (installation.size() + 5 + program.size() + 1 + arguments.size() > max_command_line) return nullptr;
  auto record = std::make_unique<LaunchRecord>();
  record->program = program;
  record->arguments = arguments;
  record->argv = qv::command::split_command_line(arguments);
  // Holds a reference to the launcher, so it outlives a detached thread that still has the record.
  record->owner = com::Ptr<CLauncher>(this);
  return record;
}

com::HResult CLauncher::start_thread(std::unique_ptr<LaunchRecord> record, int32_t *thread_id) {
  try {
    std::latch ready(1);
    std::thread([record = std::move(record), &ready, thread_id]() mutable {
      uint32_t id = static_cast<uint32_t>(::syscall(SYS_gettid));
      if (thread_id != nullptr) {
        record->thread_id = id;
        *thread_id = static_cast<int32_t>(id);
      }
      // Released before the program runs, so the caller waits only for the id. The latch and
      // thread_id belong to the caller and must not be used after this point.
      ready.count_down();
      LaunchThreadProc(std::move(record));
    }).detach();
    ready.wait();
    return com::S_OK;
  } catch (const std::system_error &) {
    // std::thread throws this when no thread can be started; thread_id is then left unset.
    return com::S_FALSE;
  }
}

com::HResult CLauncher::LaunchProgram(const std::string &program, const std::string &arguments) {
  std::unique_ptr<LaunchRecord> record = record_for(program, arguments);
  if (!record) return com::S_FALSE;
  return start_thread(std::move(record), nullptr);
}

com::HResult CLauncher::LaunchProgramWait(const std::string &program, const std::string &arguments) {
  std::unique_ptr<LaunchRecord> record = record_for(program, arguments);
  if (!record) return com::S_FALSE;
  // Runs on the calling thread, so the call returns only when the launch procedure does.
  LaunchThreadProc(std::move(record));
  return com::S_OK;
}

com::HResult CLauncher::LaunchProgramEx(const std::string &caption, const std::string &program,
                                        const std::string &arguments, int32_t &thread_id) {
  return launch_through_starter(caption, program, arguments, thread_id, nullptr);
}

com::HResult CLauncher::launch_through_starter(const std::string &caption, const std::string &program,
                                               const std::string &arguments, int32_t &thread_id,
                                               std::future<void> *created) {
  std::string rewritten = RewriteArguments(arguments);
  if (!fits(rewritten) || !ProgramExists(installation(), program)) return com::S_FALSE;
  std::string starter_arguments = caption + " " + program;
  if (!rewritten.empty()) starter_arguments += " " + rewritten;
  std::unique_ptr<LaunchRecord> record = record_for("tabrun.exe", starter_arguments);
  if (!record) return com::S_FALSE;
  // The caption and the name stay one element each, whatever blanks they hold.
  record->argv = qv::command::split_command_line(rewritten);
  // Replaces the split made by record_for, where a caption such as My Tool would fall into two
  // elements.
  record->argv.insert(record->argv.begin(), {caption, program});
  // Taken before the record is moved into the thread, after which it is out of reach here.
  std::future<void> ready = record->created.get_future();
  com::HResult result = start_thread(std::move(record), &thread_id);
  if (created != nullptr && result == com::S_OK) *created = std::move(ready);
  return result;
}

void CLauncher::fire_program_exited(uint32_t thread_id, const std::string &program, const std::string &arguments) {
  com::Ptr<com::ConnectionPoint> point = points_.point(qv::ILauncherEvents::iid);
  com::Variant args[] = {com::Variant(static_cast<int32_t>(thread_id)), com::Variant(program), com::Variant(arguments)};
  point->fire(1, args);
}

}  // namespace launcher
