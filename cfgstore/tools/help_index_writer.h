// Writing help indexes: the bytes of cmhelp.ndx for a list of topics, and the topics that a
// directory of help text files marks.
#pragma once

#include <string>
#include <vector>

#include "help/help_index.h"

// The index file for the tables, each table's topics and the tables sorted as lookups expect
// them. Names that do not fit their fields are cut; the caller checks them first.
std::string help_index_bytes(std::vector<HelpTable> tables);

// The topics of the help files (*.hlp, any case) of a directory. A topic begins with its title
// line "@<table>,<key>,<title>" and runs up to the next title line or the end of the file; its
// offset is that of the title line and its length the bytes of the lines after it. False with
// a message in *error when the directory cannot be read or a name is too long for the index.
bool help_topics_of_directory(const std::string& directory, std::vector<HelpTable>& tables,
                              std::string* error);
