// comreg [-u] <library|program>: writes (or with -u removes) the registry entries of the classes
// a library or a program serves. A library (a name with ".so") is loaded by its absolute path and
// asked through its qvcom_register_server or qvcom_unregister_server; a program is run with
// -RegServer or -UnregServer. The exit status is 0 on success.
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char **environ;

namespace {

int usage() {
  std::fprintf(stderr, "usage: comreg [-u] <library|program>\n");
  return 2;
}

int register_library(const std::string &path, bool remove) {
  void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "comreg: %s\n", dlerror());
    return 1;
  }
  const char *entry_name = remove ? "qvcom_unregister_server" : "qvcom_register_server";
  auto entry = reinterpret_cast<int (*)()>(dlsym(library, entry_name));
  if (entry == nullptr) {
    std::fprintf(stderr, "comreg: %s has no %s\n", path.c_str(), entry_name);
    return 1;
  }
  int result = entry();
  if (result != 0) std::fprintf(stderr, "comreg: %s failed for %s\n", entry_name, path.c_str());
  return result == 0 ? 0 : 1;
}

int register_program(const std::string &path, bool remove) {
  const char *argv[] = {path.c_str(), remove ? "-UnregServer" : "-RegServer", nullptr};
  pid_t child = 0;
  int failed = posix_spawn(&child, path.c_str(), nullptr, nullptr, const_cast<char **>(argv), environ);
  if (failed != 0) {
    std::fprintf(stderr, "comreg: cannot start %s: %s\n", path.c_str(), std::strerror(failed));
    return 1;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "comreg: %s %s failed\n", path.c_str(), argv[1]);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  bool remove = argc == 3 && std::strcmp(argv[1], "-u") == 0;
  if (argc != (remove ? 3 : 2)) return usage();
  char resolved[PATH_MAX];
  if (realpath(argv[argc - 1], resolved) == nullptr) {
    std::fprintf(stderr, "comreg: %s: %s\n", argv[argc - 1], std::strerror(errno));
    return 1;
  }
  std::string path = resolved;
  std::string name = path.substr(path.find_last_of('/') + 1);
  return name.find(".so") != std::string::npos ? register_library(path, remove) : register_program(path, remove);
}
