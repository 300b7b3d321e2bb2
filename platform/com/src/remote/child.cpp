// Starting and reaping server programs.
#include "remote/child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <thread>
#include <vector>


// POSIX leaves the declaration of this variable to the program.
extern char **environ;

namespace com::remote {

// Shared by the Child and the thread that reaps the process, so it lasts until both are done with
// it.
struct Child::State {
  pid_t pid = -1;
  std::mutex mutex;
  bool exited = false;
};

namespace {

// The equals sign belongs to the prefix, so that a longer name such as QV_COM_SOCKET_DIR is not
// taken for this variable.
constexpr std::string_view socket_variable = "QV_COM_SOCKET=";
constexpr std::string_view class_variable = "QV_COM_CLASS=";

bool starts_with(const char *entry, std::string_view prefix) {
  return std::strncmp(entry, prefix.data(), prefix.size()) == 0;
}

// The creator's environment with this child's QV_COM_SOCKET and QV_COM_CLASS in place of any
// inherited ones.
std::vector<std::string> child_environment(const Guid &clsid, const std::string &socket) {
  std::vector<std::string> entries;
  for (char **entry = environ; *entry != nullptr; ++entry) {
    if (!starts_with(*entry, socket_variable) && !starts_with(*entry, class_variable)) entries.emplace_back(*entry);
  }
  entries.push_back(std::string(socket_variable) + socket);
  entries.push_back(std::string(class_variable) + clsid.text());
  return entries;
}

}  // namespace

std::shared_ptr<Child> Child::start(const std::string &program, const Guid &clsid, const std::string &socket,
                                    int inherit) {
  // posix_spawn does not search PATH; a relative name would depend on the current directory.
  if (program.empty() || program.front() != '/') throw StartFailure{};
  // dup2 onto itself would keep close-on-exec set, so the end is moved off descriptor 3 first.
  Fd moved;
  if (inherit == 3) {
    // Asks for the lowest free descriptor from 4 up, so the copy cannot land on 3 again.
    moved = Fd(::fcntl(inherit, F_DUPFD_CLOEXEC, 4));
    inherit = moved.get();
  }
  std::vector<std::string> environment = child_environment(clsid, socket);
  std::vector<char *> envp;
  // These pointers lead into the strings of environment, which must stay unchanged until the spawn
  // has returned.
  for (std::string &entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = program;
  std::string embedding = "-Embedding";
  char *argv[] = {path.data(), embedding.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy made by dup2 has no close-on-exec flag and so survives into the program. A negative
  // inherit passes nothing.
  if (inherit >= 0) posix_spawn_file_actions_adddup2(&actions, inherit, 3);
  auto state = std::make_shared<State>();
  int rc = ::posix_spawn(&state->pid, path.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw StartFailure{};

  // The thread is detached and holds state itself, so the process is reaped even when its Child is
  // long gone. A wait interrupted by a signal is repeated.
  std::thread([state] {
    int status;
    while (::waitpid(state->pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(state->mutex);
    state->exited = true;
  }).detach();
  return std::shared_ptr<Child>(new Child(state));
}

bool Child::exited() const {
  std::lock_guard lock(state_->mutex);
  return state_->exited;
}

void Child::kill() {
  std::lock_guard lock(state_->mutex);
  if (!state_->exited) ::kill(state_->pid, SIGKILL);
}

}  // namespace com::remote
