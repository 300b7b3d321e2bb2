/*
 * Scans /proc for processes whose executable has the given file name and whose environment holds
 * the given run-time directory; process_of takes the first match of that scan.
 */
#include "test_processes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace cdbserver::testing {

std::vector<pid_t> processes_of(const std::string &program, const std::string &runtime_dir) {
  namespace fs = std::filesystem;
  std::vector<pid_t> found;
  // Entries in environ end with a NUL, so including it makes the whole value match: /tmp/a does
  // not find /tmp/ab.
  const std::string mark = "QV_RUNTIME_DIR=" + runtime_dir + std::string(1, '\0');
  for (const fs::directory_entry &entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    // The error_code overload keeps a vanished process or an unreadable link from throwing; the
    // path is then empty and the entry is skipped.
    if (fs::read_symlink(entry.path() / "exe", error).filename() != program) continue;
    std::ifstream environ(entry.path() / "environ", std::ios::binary);
    const std::string variables{std::istreambuf_iterator<char>(environ), {}};
    if (variables.find(mark) != std::string::npos) found.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return found;
}

pid_t process_of(const std::string &program, const std::string &runtime_dir) {
  std::vector<pid_t> found = processes_of(program, runtime_dir);
  return found.empty() ? 0 : found.front();
}

}  // namespace cdbserver::testing
