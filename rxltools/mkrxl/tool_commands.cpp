/*
 * Builds each command in two forms at once: one line of text for messages and the length limit,
 * and the argument vector the program is started with. Both builders begin with start_command and
 * append through add, which keeps the two forms in the same order. run_tool does not test the
 * length, so a caller must ask fits_command_buffer first.
 */
#include "tool_commands.h"

#include <sys/stat.h>

#include "qvfs/fs.h"
#include "sys_helpers.h"

namespace mkrxl {
namespace {

constexpr size_t kCommandBuffer = 260;

ToolCommand start_command(const Options& options, const std::string& tool) {
  ToolCommand command;
  const std::string windows_path = options.installation_dir + "\\bin\\" + tool;
  command.program = windows_path + ".exe";
  // The started file has no .exe; only the Windows form shown in messages carries it.
  if (!qvfs::to_native(windows_path, command.native_program)) command.native_program = windows_path;
  command.line = command.program;
  command.argv.push_back(command.native_program);
  return command;
}

void add(ToolCommand& command, const std::string& line_text, const std::string& element) {
  command.line += line_text;
  command.argv.push_back(element);
}

// The quotes go only into the line: "-AC:\qvapp" there is the element -AC:\qvapp in the vector.
void add_application(ToolCommand& command, const Options& options) {
  add(command, " \"-A" + options.application_dir + "\"", "-A" + options.application_dir);
}

}  // namespace

ToolCommand generator_command(const Options& options) {
  ToolCommand command = start_command(options, "tblforge");
  add(command, " -drxi.ctg", "-drxi.ctg");
  add_application(command, options);
  if (options.generator_option) add(command, " -o", "-o");
  if (options.verbose >= 1) add(command, " -v", "-v");
  return command;
}

ToolCommand domain_command(const Options& options, const char* tool, const std::string& domain) {
  ToolCommand command = start_command(options, tool);
  add_application(command, options);
  add(command, " -n" + domain, "-n" + domain);
  if (options.verbose >= 1) {
    const std::string level = "-v" + std::to_string(options.verbose);
    add(command, " " + level, level);
  }
  if (options.compile) add(command, " -c", "-c");
  return command;
}

// 259 characters pass and 260 do not, as the terminator needs the last place.
bool fits_command_buffer(const ToolCommand& command) { return command.line.size() < kCommandBuffer; }

bool program_exists(const ToolCommand& command) {
  struct stat status{};
  return ::stat(command.native_program.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

int run_tool(const ToolCommand& command) {
  std::vector<const char*> argv;
  // The pointers borrow from command.argv, which must stay unchanged until run_argv returns.
  for (const std::string& element : command.argv) argv.push_back(element.c_str());
  argv.push_back(nullptr);
  return run_argv(argv.data(), nullptr);
}

}  // namespace mkrxl
