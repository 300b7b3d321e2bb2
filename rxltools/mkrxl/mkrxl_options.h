// The settings of one MkRXL run: from the environment and the command line.
#pragma once

#include <optional>
#include <string>

namespace mkrxl {

struct Options {
  std::string application_dir = "/qvapp";
  std::string installation_dir = "/qorv";
  bool compile = false;
  std::optional<std::string> domain;  // lower-cased; none selects every domain
  bool generator_option = false;
  bool run_generator = true;
  int verbose = 0;
};

// Fills options from QVAPP, QORV and the arguments (argv[1] on), makes both directories
// absolute in Windows form and exports them as QVAPP and QORV. False after printing the
// reason and the usage.
bool read_options(int argc, const char* const* argv, Options& options);

}  // namespace mkrxl
