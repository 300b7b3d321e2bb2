// The readers of the data-source kinds fed from outside data. Each gives the values of
// instances 1 to n in order, read at once, or raises a com::Error (53: the data file cannot be
// read; 5: data or settings that do not read). A message never shows a connection string.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "objects/template_settings.h"

namespace objects {

using DataRows = std::vector<std::string>;

// The lines of a text file from BeginLine on, each whole or one field of it.
DataRows text_file_rows(const ReplicationSettings &settings);
// One column of a range of cells of an .xls workbook.
DataRows spreadsheet_rows(const ReplicationSettings &settings);
// One field of each row of a query or a table of a database.
DataRows query_rows(const ReplicationSettings &settings);

// The native path of the data file a data source names, when it is a file that exists.
std::optional<std::string> existing_file(const std::string &path);
// Error 53 naming the data file; error 5 with the description.
[[noreturn]] void data_file_not_found(const std::string &path);
[[noreturn]] void refuse_data(const std::string &description);

// The value of a numeric series for the instance; false past its end.
bool series_value(const ReplicationSettings &settings, int32_t instance, std::string &value);

}  // namespace objects
