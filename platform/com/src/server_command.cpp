/*
 * Sorts a program's arguments into flags and plain words, then answers questions about them. The
 * constructors drop the program name, strip each flag's sign and number the arguments from 1. The
 * queries compare the stored texts without regard to case.
 */
#include "com/server_command.h"

#include "text_case.h"

namespace com {
namespace {

bool is_flag(std::string_view argument) {
  if (argument.size() < 2) return false;
  if (argument.front() == '-') return true;
  // A second slash marks a path: "/Embedding" is a flag, "/tmp/x" is not.
  return argument.front() == '/' && argument.find('/', 1) == std::string_view::npos;
}

}  // namespace

ServerCommand::ServerCommand(int argc, const char *const *argv)
    : ServerCommand(argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{}) {}

ServerCommand::ServerCommand(std::vector<std::string> arguments) {
  int position = 0;
  for (std::string &argument : arguments) {
    bool flag = is_flag(argument);
    arguments_.push_back(Argument{flag ? argument.substr(1) : std::move(argument), flag, ++position});
  }
}

// Tries the text from each flag to the end of the line. Later flags are joined with '-' however
// they were typed: "/a b /c" is tried as "a b -c", then as "c".
bool ServerCommand::rest_is(std::string_view word) const {
  for (size_t i = 0; i < arguments_.size(); ++i) {
    if (!arguments_[i].flag) continue;
    std::string rest = arguments_[i].text;
    for (size_t j = i + 1; j < arguments_.size(); ++j) {
      rest += ' ';
      if (arguments_[j].flag) rest += '-';
      rest += arguments_[j].text;
    }
    if (same_text_1252(rest, word)) return true;
  }
  return false;
}

bool ServerCommand::by_layer() const { return has_flag("Embedding") || has_flag("Automation"); }

bool ServerCommand::has_flag(std::string_view word) const {
  for (const Argument &argument : arguments_) {
    if (argument.flag && same_text_1252(argument.text, word)) return true;
  }
  return false;
}

}  // namespace com
