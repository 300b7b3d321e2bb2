#include "hub_sink.h"

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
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
  pid_t found = 0;
  while (dirent *entry = ::readdir(processes)) {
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
    if (name == "QorvEventServer" && parent == ::getpid() && state != 'Z') found = std::stoi(entry->d_name);
  }
  ::closedir(processes);
  return found;
}

}  // namespace cdbserver::testing
