// Runs one of the independent reader programs (python3-dbf, libdbd-xbase-perl) on files the
// engine wrote and gives back what it printed.
#pragma once

#include <string>
#include <vector>

namespace dbase::test {

struct ReaderResult {
    int exit_code = -1;  // -1 when the program could not be started or did not exit normally
    std::string output;  // its standard output
};

// Starts `argv` (argv[0] a full path) without a shell and waits for it.
ReaderResult run_reader(const std::vector<std::string>& argv);

// The reader scripts beside these tests.
std::string python_reader();
std::string perl_reader();

}  // namespace dbase::test
