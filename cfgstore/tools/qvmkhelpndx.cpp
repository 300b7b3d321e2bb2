// qvmkhelpndx <help directory>: writes the directory's cmhelp.ndx for the topics of its help
// files (help_index_writer.h tells how a topic is marked).
#include <cstdio>
#include <string>
#include <vector>

#include "help_index_writer.h"
#include "qvfs/fs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvmkhelpndx <help directory>\n");
        return 2;
    }
    const std::string directory = argv[1];
    std::vector<HelpTable> tables;
    std::string error;
    if (!help_topics_of_directory(directory, tables, &error)) {
        std::fprintf(stderr, "qvmkhelpndx: %s\n", error.c_str());
        return 1;
    }
    if (!qvfs::replace_file(directory + "/cmhelp.ndx", help_index_bytes(tables))) {
        std::fprintf(stderr, "qvmkhelpndx: cannot write %s/cmhelp.ndx\n", directory.c_str());
        return 1;
    }
    return 0;
}
