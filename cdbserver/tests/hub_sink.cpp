#include "hub_sink.h"

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "test_processes.h"

namespace cdbserver::testing {

HubSink::HubSink() : peer_(com::CreateObject("HubTestPeer.Peer")) { com::call(peer_, "Listen", int32_t{1}); }

int32_t HubSink::count() const { return com::CLng(com::get(peer_, "Count")); }

bool HubSink::received(int32_t n) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (count() < n) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string HubSink::log() const { return com::CStr(com::get(peer_, "Log")); }

namespace {

// The processes that are still running and that this process, or a process it started,
// started: by process number, with their names.
std::map<pid_t, std::string> started() {
  struct Process {
    pid_t parent;
    std::string name;
    bool running;
  };
  std::map<pid_t, Process> found;
  DIR *processes = ::opendir("/proc");
  if (processes == nullptr) return {};
  while (dirent *entry = ::readdir(processes)) {
    if (std::string(entry->d_name).find_first_not_of("0123456789") != std::string::npos) continue;
    // /proc/<pid>/stat: pid (comm) state ppid ...
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const size_t close = line.rfind(')');
    const size_t open = line.find('(');
    if (open == std::string::npos || close == std::string::npos) continue;
    char state = 0;
    pid_t parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
    found[std::stoi(entry->d_name)] = {parent, line.substr(open + 1, close - open - 1), state != 'Z'};
  }
  ::closedir(processes);
  auto descends_from_this = [&](pid_t pid) {
    for (auto at = found.find(pid); at != found.end(); at = found.find(at->second.parent)) {
      if (at->second.parent == ::getpid()) return true;
    }
    return false;
  };
  std::map<pid_t, std::string> result;
  for (const auto &[pid, process] : found) {
    if (process.running && descends_from_this(pid)) result[pid] = process.name;
  }
  return result;
}

}  // namespace

pid_t hub_process() {
  // The hub of an earlier test can still be ending, since the release of its last object does not
  // wait for it: the hub of this test is the one started in this test's automation environment.
  const char *runtime = std::getenv("QV_RUNTIME_DIR");
  return runtime != nullptr ? process_of("QorvEventServer", runtime) : 0;
}

std::string started_processes() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::map<pid_t, std::string> running = started();
  while (!running.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    running = started();
  }
  std::string names;
  for (const auto &[pid, name] : running) names += (names.empty() ? "" : " ") + name + "(" + std::to_string(pid) + ")";
  return names;
}

}  // namespace cdbserver::testing
