// The processes that a test's programs started: found by their program and the run-time
// directory of the test's own automation environment, whoever their parent is.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace cdbserver::testing {

// The process of program that runs with runtime_dir as its QV_RUNTIME_DIR; 0 when there is none.
pid_t process_of(const std::string &program, const std::string &runtime_dir);
// Every such process (a program of single-use classes runs once per object).
std::vector<pid_t> processes_of(const std::string &program, const std::string &runtime_dir);

}  // namespace cdbserver::testing
