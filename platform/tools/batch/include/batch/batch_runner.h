// Runs a rebuild batch file: its lines in order, SET changing this process's environment,
// %NAME% expanded on every line, programs started without a shell from the batch file's own
// directory only, the search done here. A line of any other form stops the run.
#pragma once

#include <string>

namespace batch {

// Runs the file; answers the result of the last program or search (0 when there was none),
// or 1 after writing "<file>:<line>: <reason>" to standard error when a line stops the run or
// the file cannot be read.
int run_file(const std::string& native_path);

}  // namespace batch
