// qvmkblankdb <file>: writes the blank instance database (BlankInstanceDB.mdb) at file, from the
// library's schema; what was there is replaced only once the new file is whole.
#include <cstdio>

#include "com/error.h"
#include "schema/instance_schema.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qvmkblankdb <file>\n");
    return 2;
  }
  try {
    templatelib::WriteBlankInstanceDatabase(argv[1]);
  } catch (const com::Error &error) {
    std::fprintf(stderr, "qvmkblankdb: %s: %s\n", argv[1], error.description().c_str());
    return 1;
  }
  return 0;
}
