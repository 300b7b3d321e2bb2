// Arbitrary bytes as a task's command line: each switch's value is a part of the line without a
// double quote, and the launch text made of them keeps its three fields in place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/task_launch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string line(reinterpret_cast<const char *>(data), size);
  std::string values[4];
  const char *switches[] = {"-E", "-A", "-F", "-S"};
  for (int i = 0; i < 4; ++i) {
    values[i] = qorvtree::ExecSwitchValue(line, switches[i]);
    if (values[i].find('"') != std::string::npos || values[i].size() > line.size()) std::abort();
  }
  const std::string program = "/qorv/bin/" + values[0];
  const std::string launch = qorvtree::TaskLaunchText(program, values[1], values[2], values[3]);
  if (launch.compare(0, program.size() + 1, program + '\0') != 0) std::abort();
  const std::string end = values[1].empty() ? std::string(1, '\0') + " " : std::string(1, '\0') + "-A";
  if (launch.size() < end.size() || launch.compare(launch.size() - end.size(), end.size(), end) != 0) std::abort();
  return 0;
}
