// Reading and writing a table's rows through the table library: values by field, the
// persistent-tag and domain columns, the row identifier, and opening a definition's table with
// a selection on it.
#pragma once

#include <optional>
#include <string>

#include "qvcfg.h"

namespace tageditor {

// A field's current value, as the library's buffer holds it (key columns by label).
std::string FieldValue(QVCFG_FLD *field);
std::string SelectValue(QVCFG_SELFLD *select);
// A field's value by name; none when the table has no such field.
std::optional<std::string> GetFieldValueCopy(QVCFG_CDB *table, const char *name);
int32_t SetFieldValue(QVCFG_CDB *table, const char *name, const std::string &value);

// The persistent-tag column's value; none without such a column.
std::optional<std::string> PtagFieldValue(QVCFG_CDB *table);
// -1 without such a column.
int32_t SetPtagFieldValue(QVCFG_CDB *table, const std::string &value);
// -1 without a domain column.
int32_t SetDomainValue(QVCFG_CDB *table, const std::string &domain);
// The current row's identifier; empty without a row-identifier column.
std::string RowIdOfCurrentRow(QVCFG_CDB *table);

// The filter of the rows of one domain; none when the domain holds both quotes, which no row's
// domain can then equal.
std::optional<std::string> DomainFilter(const std::string &domain);

// Begins a selection over every row of the domain that the table's parents leave it: a header
// table's own select values, left from earlier rows, would narrow it to their rows; its
// domain value is the domain's.
int32_t BeginSelection(QVCFG_CDB *table, const std::string &domain);

// Opens the definition's tables (creating missing files) and begins a selection (of the domain)
// on the table of that name among the header tables and their related tables, filtered when a filter is given:
// the status of taking the first row, -1 when no table has the name or the tables cannot open.
int32_t OpenTableAndSelect(QVCFG_AC *ac, const char *name, QVCFG_CDB **table, const char *filter,
                           const std::string &domain);
// Ends a table's selection and removes its filter; nothing for a null table.
void EndSelectionAndResetFilter(QVCFG_CDB *table);
// The same, then closes every table of the definition.
void CloseTables(QVCFG_AC *ac, QVCFG_CDB *table);

// The table has a dialog of the client's own, none of the editor's pages.
bool IsGenericDialogTable(QVCFG_CDB *table);

}  // namespace tageditor
