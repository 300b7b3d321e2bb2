// Running a program of its own, without a shell, from an argument vector or a command line,
// and waiting for its end.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "command_line.h"
#include "sys_helpers.h"

extern char **environ;

namespace {

// The spawn's actions: none, or the change into the working directory.
class SpawnActions {
 public:
  SpawnActions() { ready_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~SpawnActions() {
    if (ready_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnActions(const SpawnActions &) = delete;
  SpawnActions &operator=(const SpawnActions &) = delete;
  bool change_directory(const char *directory) {
    return ready_ && posix_spawn_file_actions_addchdir_np(&actions_, directory) == 0;
  }
  posix_spawn_file_actions_t *get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ready_ = false;
};

int32_t spawn_and_wait(std::vector<std::string> &arguments, const char *directory) {
  if (arguments.empty()) return -1;
  std::string program = qv::command::resolve_program(arguments[0]);
  if (program.empty()) return -1;
  std::vector<char *> argv;
  for (std::string &argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The child inherits the caller's open descriptors and environment, and its current
  // directory unless one is given; a program named relative to the caller's directory is
  // found there before the child changes directory.
  SpawnActions actions;
  posix_spawn_file_actions_t *file_actions = nullptr;
  if (directory != nullptr) {
    std::error_code error;
    program = std::filesystem::absolute(program, error).string();
    if (error || !actions.change_directory(directory)) return -1;
    file_actions = actions.get();
  }
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), file_actions, nullptr, argv.data(), environ) != 0) return -1;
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
    std::vector<std::string> arguments = qv::command::split_command_line(command_line);
    return spawn_and_wait(arguments, nullptr);
  } catch (const std::bad_alloc &) {
    return -1;
  }
}

extern "C" int32_t run_argv(const char *const *argv, const char *directory) {
  if (argv == nullptr) return -1;
  try {
    std::vector<std::string> arguments;
    for (const char *const *argument = argv; *argument != nullptr; ++argument) arguments.emplace_back(*argument);
    return spawn_and_wait(arguments, directory);
  } catch (const std::bad_alloc &) {
    return -1;
  }
}
