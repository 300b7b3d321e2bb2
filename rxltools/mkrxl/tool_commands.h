// The outside tools MkRXL starts: their paths, their one-line form for traces and the limit,
// and the argument vector they are started with.
#pragma once

#include <string>
#include <vector>

#include "mkrxl_options.h"

namespace mkrxl {

struct ToolCommand {
  std::string program;            // Windows form with ".exe", as messages show it
  std::string native_program;     // the file that is started
  std::string line;               // the whole command line in one text
  std::vector<std::string> argv;  // the same, element by element, quotes not included
};

// The generator's command.
ToolCommand generator_command(const Options& options);
// The command of rxlscan or rxlbuild for a domain.
ToolCommand domain_command(const Options& options, const char* tool, const std::string& domain);

// Whether the line fits the 260-character command buffer with its terminator.
bool fits_command_buffer(const ToolCommand& command);
// Whether the program is an existing plain file.
bool program_exists(const ToolCommand& command);
// Runs the command and waits for it: its exit code, -1 when it could not start.
int run_tool(const ToolCommand& command);

}  // namespace mkrxl
