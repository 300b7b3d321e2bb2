// qvmktables <installation directory> <application directory>: creates the reserved tables
// that the application lacks, so that a session can open it.
#include <cstdio>
#include <string>

#include "reserved_tables.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qvmktables <installation directory> <application directory>\n");
        return 2;
    }
    std::string error;
    if (create_reserved_tables(argv[1], argv[2], &error) != 0) {
        std::fprintf(stderr, "qvmktables: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
