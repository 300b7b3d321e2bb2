#include "hub_sink.h"

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"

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

pid_t hub_process() {
  DIR *processes = ::opendir("/proc");
  if (processes == nullptr) return 0;
  struct Process {
    pid_t parent;
    bool hub;
  };
  std::map<pid_t, Process> found;
  while (dirent *entry = ::readdir(processes)) {
    if (std::string(entry->d_name).find_first_not_of("0123456789") != std::string::npos) continue;
    // /proc/<pid>/stat: pid (comm) state ppid ...
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const size_t close = line.rfind(')');
    const size_t open = line.find('(');
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string name = line.substr(open + 1, close - open - 1);
    char state = 0;
    pid_t parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
    found[std::stoi(entry->d_name)] = {parent, name == "QorvEventServer" && state != 'Z'};
  }
  ::closedir(processes);
  // The hub may have been started by a server or a client that this process started.
  auto descends_from_this = [&](pid_t pid) {
    for (auto at = found.find(pid); at != found.end(); at = found.find(at->second.parent)) {
      if (at->second.parent == ::getpid()) return true;
    }
    return false;
  };
  for (const auto &[pid, process] : found) {
    if (process.hub && descends_from_this(pid)) return pid;
  }
  return 0;
}

}  // namespace cdbserver::testing
