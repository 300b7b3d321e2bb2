// A program task's command line: the values of its switches ("-E", "-A", "-F", "-S", each
// followed by its value in double quotes) and the launch text that the node's default action
// splits: the program path, NUL, the argument text, NUL, "-A" or one blank.
#pragma once

#include <string>

namespace qorvtree {

// The value of switch in exec_string (found in any case): the text after the switch and its
// opening quote, up to the next double quote or the end; "" when the switch does not occur.
std::string ExecSwitchValue(const std::string &exec_string, const std::string &switch_name);

// The launch text of a program task of program_path, for its -A, -F and -S values: every "/"
// of S before its first "." becomes "\", an S holding "*" or "?" is quoted as -F"S", and the
// first "%s" of F (any case) takes S; the argument text is "$" F without trailing blanks, or
// "" when F is empty.
std::string TaskLaunchText(const std::string &program_path, const std::string &a_value,
                           const std::string &f_value, std::string s_value);

}  // namespace qorvtree
