// What the template readers and the variable services share: a column's value as text, the
// variable row of ClassTVariableDefinitions written whole, and the two reserved variables.
#pragma once

#include <string>

#include "ado/connection.h"
#include "ado/recordset.h"
#include "interfaces/string_processing.h"

namespace templatelib {

// The current row's value of column as the string utility gives it: "" for Null.
std::string field_text(qv::IStringProcessing &strings, const ado::FieldList &row, const char *column);

// The six columns of a variable's row.
struct VariableRow {
  std::string ID, TVariableName, TVariableValue, DataSource, Presentation, Description;
};

// Writes the row of row.ID: over the row of that ID when there is one, else as a new row (at
// once when the ID was made just now). Raises the database's error; nothing is written then.
void store_variable_row(const ado::Connection &connection, const VariableRow &row, bool new_id);

// Whether id is that of InstanceNumber or LongInstanceNumber, whose values the generation
// supplies itself.
bool is_reserved_variable(const std::string &id);

}  // namespace templatelib
