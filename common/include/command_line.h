// Turning one Windows command-line string into the argument vector of a program started
// without a shell: the one splitter of the system, for the command runner, the process
// starters and the batch runner alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::command {

// Splits a command line by the Windows rules: the program name ends at the first blank outside
// double quotes, and its quotes are dropped; in the arguments, 2n backslashes before a quote
// give n backslashes and the quote opens or closes a quoted part, 2n+1 give n backslashes and
// a literal quote, "" inside a quoted part gives a literal quote, and other backslashes stand
// as they are.
std::vector<std::string> split_command_line(std::string_view line);

// The file to start for a program name: one given with a directory, in Windows or native form,
// becomes its native path (separators '/', no drive letter); a bare name is searched along
// PATH. A ".exe" suffix is dropped. Empty when no program file is found.
std::string resolve_program(std::string_view program);

}  // namespace qv::command
