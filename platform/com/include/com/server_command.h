// The command line of a server program. Switches follow "-" or "/"; an argument that begins with
// "/" and holds another "/" is an absolute path, a plain parameter. RegServer and UnregServer
// count when the switch with all that follows it on the command line is the word, in any case
// ("-RegServer extra" is no registration); Embedding or Automation mark a start by the layer.
// What a start with none of them means is the program's. Programs that read their arguments one
// by one have them as flags and plain parameters, by position.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace com {

class ServerCommand {
 public:
  struct Argument {
    std::string text;  // a flag without its "-" or "/"
    bool flag = false;
    int position = 0;  // from 1, flags counted
  };

  // argv[0] is the program and is not an argument.
  ServerCommand(int argc, const char *const *argv);
  explicit ServerCommand(std::vector<std::string> arguments);

  bool registers() const { return rest_is("RegServer"); }
  bool unregisters() const { return rest_is("UnregServer"); }
  bool by_layer() const;
  const std::vector<Argument> &arguments() const { return arguments_; }
  // Whether a flag equals word, compared alone and in any case.
  bool has_flag(std::string_view word) const;

 private:
  bool rest_is(std::string_view word) const;

  std::vector<Argument> arguments_;
};

}  // namespace com
