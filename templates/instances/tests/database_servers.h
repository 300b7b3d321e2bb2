// The configuration database server processes that the test process started and that are
// still running.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace instancetest {

inline size_t database_servers() {
  size_t found = 0;
  for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, name, state, parent;
    if (stat >> pid >> name >> state >> parent && name == "(QorvCDBServer)" && state != "Z" &&
        std::stoi(parent) == ::getpid()) {
      ++found;
    }
  }
  return found;
}

}  // namespace instancetest
