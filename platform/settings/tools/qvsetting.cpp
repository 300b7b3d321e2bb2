// qvsetting <key> [<name> <value>]: creates a key of the machine settings, or sets a string value
// of it (creating the key), as the installation of a product does.
#include <cstdio>

#include "settings/settings.h"

int main(int argc, char **argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: qvsetting <key> [<name> <value>]\n");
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
