// Checks a table after a writer died: each tag, in a process that opens the table afresh.
#pragma once

#include <string>

namespace dbase::test {

// Opens the table with its production index in a context of its own and checks that every tag
// walks each record that its filter takes exactly once, in key order, and finds each of them by
// its key. Failures go to the running test; answers the table's record count.
int expect_tags_in_step(const std::string& table);

}  // namespace dbase::test
