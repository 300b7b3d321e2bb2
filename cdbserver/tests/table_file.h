// A configuration table read from its data file with the table engine alone, past the table
// library: what the file holds, key tokens and all, whatever the library shows of it.
#pragma once

#include <string>
#include <vector>

namespace cdbserver::testing {

// The values of columns of a table's rows in record order, "|" between them, blanks trimmed,
// deleted rows passed over; every domain and parent shows.
std::vector<std::string> FileRows(const std::string &application, const char *table,
                                  const std::vector<const char *> &columns);

}  // namespace cdbserver::testing
