// Running a command line as a program of its own, without a shell, and waiting for its end.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <new>
#include <string>
#include <vector>

#include "command_line.h"
#include "sys_helpers.h"

extern char **environ;

namespace {

int32_t spawn_and_wait(const char *command_line) {
  std::vector<std::string> arguments = qv::command::split_command_line(command_line);
  if (arguments.empty()) return -1;
  std::string program = qv::command::resolve_program(arguments[0]);
  if (program.empty()) return -1;
  std::vector<char *> argv;
  for (std::string &argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The child inherits the caller's open descriptors, environment and current directory.
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  pid_t waited = 0;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

extern "C" int32_t run_command(const char *command_line) {
  if (command_line == nullptr) return -1;
  try {
    return spawn_and_wait(command_line);
  } catch (const std::bad_alloc &) {
    return -1;
  }
}
