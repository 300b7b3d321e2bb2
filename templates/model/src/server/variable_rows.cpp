/*
 * Reads and writes rows of the variable table for the server's methods, and knows which IDs are
 * built-in. Callers supply the open connection, and database errors pass through to them.
 */
#include "server/variable_rows.h"

#include "ado/command.h"
#include "com/variant.h"
#include "templatelib/ao_constants.h"

namespace templatelib {

std::string field_text(qv::IStringProcessing &strings, const ado::FieldList &row, const char *column) {
  return strings.ToText(row.Item(column).Value());
}

// With new_id false it tries an update first and inserts when no row had the ID, so a given ID is
// stored either way.
void store_variable_row(const ado::Connection &connection, const VariableRow &row, bool new_id) {
  const com::Variant values[] = {com::Variant(row.ID),         com::Variant(row.TVariableName),
                                 com::Variant(row.TVariableValue), com::Variant(row.DataSource),
                                 com::Variant(row.Presentation), com::Variant(row.Description)};
  if (!new_id) {
    ado::Command update(connection,
                        "UPDATE ClassTVariableDefinitions SET ID = ?, TVariableName = ?, TVariableValue = ?, "
                        "DataSource = ?, Presentation = ?, Description = ? WHERE ID = ?");
    for (const com::Variant &value : values) update.Append(value);
    // The seventh value, for the WHERE; the six before it fill the SET list in the same order.
    update.Append(com::Variant(row.ID));
    int32_t updated = 0;
    update.Execute(&updated);
    if (updated > 0) return;
  }
  ado::Command insert(connection,
                      "INSERT INTO ClassTVariableDefinitions (ID, TVariableName, TVariableValue, DataSource, "
                      "Presentation, Description) VALUES (" + ado::Placeholders(6) + ")");
  for (const com::Variant &value : values) insert.Append(value);
  insert.Execute();
}

bool is_reserved_variable(const std::string &id) {
  // An exact comparison, so case and surrounding spaces count.
  return id == instance_number_variable_id || id == long_instance_number_variable_id;
}

}  // namespace templatelib
