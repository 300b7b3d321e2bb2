/*
 * Starts one program with posix_spawn in the caller's environment and, unless told not to, waits
 * for its end without passing on its exit status.
 */
#include "program_spawn.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace rxl {

int spawn_program(const std::string& path, int flags) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  // The closing happens in the child only; the caller's own descriptors stay open.
  if ((flags & kSpawnInheritFds) == 0 && posix_spawn_file_actions_addclosefrom_np(&actions, 3) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  std::string program = path;
  char* argv[] = {program.data(), nullptr};
  pid_t child = 0;
  const int started = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  if ((flags & kSpawnNoWait) == 0) {
    int status = 0;
    // Waits again when a signal breaks the wait off.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return 0;
}

}  // namespace rxl
