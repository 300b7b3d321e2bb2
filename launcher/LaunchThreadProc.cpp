#include "LaunchThreadProc.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "CLauncher.h"
#include "ProgramExists.h"
#include "ServerEnvironment.h"

namespace launcher {
namespace {

// Starts the record's program from the owner's installation of this moment; 0 when it cannot be
// created (a line too long, the program gone, the system refusing).
pid_t create_process(const LaunchRecord &record) {
  std::string installation = record.owner->installation();
  std::string line = installation + "\\Bin\\" + record.program + " " + record.arguments;
  if (line.size() > max_command_line) return 0;
  std::string program = ProgramPath(installation, record.program);
  if (program.empty()) return 0;
  std::vector<std::string> arguments = record.argv;
  std::vector<std::string> environment = ServerEnvironment::instance().snapshot();
  std::vector<char *> argv{program.data()}, envp;
  for (std::string &argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (std::string &entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return 0;
  return pid;
}

// Asks, then sleeps, then looks, as a poll of the exit code every 500 ms would.
void wait_for_end(pid_t pid) {
  for (;;) {
    int status = 0;
    pid_t ended = ::waitpid(pid, &status, WNOHANG);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (ended == pid || (ended < 0 && errno != EINTR)) return;
  }
}

}  // namespace

void LaunchThreadProc(std::unique_ptr<LaunchRecord> record) {
  pid_t pid = 0;
  {
    std::lock_guard lock(record->owner->lock());
    pid = create_process(*record);
  }
  record->created.set_value();
  if (pid > 0) wait_for_end(pid);
  record->owner->fire_program_exited(record->thread_id, record->program, record->arguments);
}

}  // namespace launcher
