// qvsetting <key> [<name> <value>]: creates a key of the machine settings, or sets a string value
// of it (creating the key), as the installation of a product does.
// qvsetting -import <file>: merges a file of installation data in the settings syntax into the
// machine settings, each value with its type.
#include <cstdio>
#include <cstring>

#include "settings/settings.h"

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "-import") == 0) {
    if (settings::import_file(settings::Scope::machine, argv[2]) != settings::Status::ok) {
      std::fprintf(stderr, "qvsetting: %s cannot be merged into the machine settings\n", argv[2]);
      return 1;
    }
    return 0;
  }
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: qvsetting <key> [<name> <value>] | qvsetting -import <file>\n");
    return 2;
  }
  settings::Changes changes;
  if (argc == 2) {
    changes.create_key(argv[1]);
  } else {
    changes.set_value(argv[1], argv[2], argv[3]);
  }
  settings::Status status = settings::apply(settings::Scope::machine, changes);
  if (status != settings::Status::ok) {
    std::fprintf(stderr, "qvsetting: the machine settings cannot take %s\n", argv[1]);
    return 1;
  }
  return 0;
}
