// Connection strings that arrive from outside (a query data source, a template being exported).
// The layer never builds one: a database is opened by its path, given as a separate argument.
#pragma once

#include <string>
#include <string_view>

namespace ado {

// The database file that a connection string names: the value of its DBQ attribute, else of
// its Data Source attribute, read by the ODBC rules (attributes separated by ';', key=value,
// keys in any case, a value in {...} with '}}' for '}'; the first occurrence of a key counts).
// "" when the text names none or that value's braces are not closed.
std::string DatabasePathFromConnectionString(std::string_view text);

// The text with the values of its PWD and Password attributes emptied; every other byte,
// braces and separators included, as it was.
std::string ConnectionStringWithoutPasswords(std::string_view text);

}  // namespace ado
