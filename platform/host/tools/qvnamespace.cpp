// qvnamespace: lists and changes the host's namespace in the machine settings, each change
// announced to the trees as the workbench announces it.
//
//   qvnamespace list [path]
//   qvnamespace add <parent> <name> <class> [Name=Value...]
//   qvnamespace set <path> <name> <value>
//   qvnamespace rename <path> <name>
//   qvnamespace delete <path>
//
// Exit 0 done, 1 refused (the reason on stderr), 2 a wrong command line, 3 done but not
// announced (the reason on stderr).
#include <cstdio>
#include <string>
#include <vector>

#include "com/error.h"
#include "host/namespace.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: qvnamespace list [path]\n"
               "       qvnamespace add <parent> <name> <class> [Name=Value...]\n"
               "       qvnamespace set <path> <name> <value>\n"
               "       qvnamespace rename <path> <name>\n"
               "       qvnamespace delete <path>\n");
  return 2;
}

int report(const host::ChangeOutcome &outcome) {
  if (!outcome.reason.empty()) std::fprintf(stderr, "qvnamespace: %s\n", outcome.reason.c_str());
  switch (outcome.result) {
    case host::ChangeResult::done: return 0;
    case host::ChangeResult::refused: return 1;
    case host::ChangeResult::not_announced: return 3;
  }
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const std::string &command = args[0];
  if (command == "list" && args.size() <= 2) {
    try {
      std::fputs(host::listing(args.size() == 2 ? args[1] : std::string(host::default_root)).c_str(), stdout);
      return 0;
    } catch (const com::Error &error) {
      std::fprintf(stderr, "qvnamespace: %s\n", error.description().c_str());
      return 1;
    }
  }
  if (command == "add" && args.size() >= 4) {
    host::Properties properties;
    for (size_t i = 4; i < args.size(); ++i) {
      size_t equals = args[i].find('=');
      if (equals == std::string::npos) return usage();
      properties.emplace_back(args[i].substr(0, equals), args[i].substr(equals + 1));
    }
    return report(host::add_object(args[1], args[2], args[3], properties));
  }
  if (command == "set" && args.size() == 4) return report(host::set_property(args[1], args[2], args[3]));
  if (command == "rename" && args.size() == 3) return report(host::rename_object(args[1], args[2]));
  if (command == "delete" && args.size() == 2) return report(host::delete_object(args[1]));
  return usage();
}
