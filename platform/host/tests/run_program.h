// Runs a program of the build as its users do, in a process of its own, and keeps what it wrote.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace hosttest {

// Starts a program with its two output streams on pipes, reads both to their end, then collects
// the exit status.
struct Run {
  // Stays -1 if the pipes cannot be made.
  int exit_code = -1;
  std::string out, err;
};

// Takes over fd: reads until end of file or an error, then closes it.
inline std::string drain(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t got = 0;
  while ((got = ::read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(got));
  ::close(fd);
  return text;
}

inline Run run_program(const std::string &program, const std::vector<std::string> &args) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    // execv expects the program name first and a null pointer last; it does not change the
    // strings, so the casts are sound.
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Run run;
  run.out = drain(out[0]);
  run.err = drain(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace hosttest
