/*
 * Takes a switch's value out of a command text and joins a task's program path, arguments and
 * final mark into one text, separated by NUL characters.
 */
#include "task_launch.h"

#include "com/basic.h"

namespace qorvtree {

std::string ExecSwitchValue(const std::string &exec_string, const std::string &switch_name) {
  const int32_t found = com::InStr(1, exec_string, switch_name, com::Compare::text);
  if (found == 0) return "";
  // Skips a two-character switch and one more character: in -S"abc" the switch is found at 1, the
  // value starts at 4 and ends before the next quote.
  std::string value = com::Mid(exec_string, found + 3);
  const size_t quote = value.find('"');
  if (quote != std::string::npos) value.erase(quote);
  return value;
}

std::string TaskLaunchText(const std::string &program_path, const std::string &a_value,
                           const std::string &f_value, std::string s_value) {
  for (char &c : s_value) {
    if (c == '.') break;
    if (c == '/') c = '\\';
  }
  std::string arguments;
  if (!f_value.empty()) {
    std::string pattern = f_value;
    if (!s_value.empty()) {
      if (s_value.find_first_of("*?") != std::string::npos) s_value = "-F\"" + s_value + "\"";
      const int32_t at = com::InStr(1, pattern, "%s", com::Compare::text);
      if (at > 0) pattern.replace(static_cast<size_t>(at - 1), 2, s_value);
    }
    arguments = com::RTrim("$" + pattern);
  }
  return program_path + '\0' + arguments + '\0' + (a_value.empty() ? " " : "-A");
}

}  // namespace qorvtree
