// A database query data source: instance n is row n of one read-only SELECT, or of a table,
// on a database that the connection string names, opened read-only.
#include <cctype>

#include "ado/connection.h"
#include "ado/connection_string.h"
#include "ado/recordset.h"
#include "com/basic.h"
#include "com/error.h"
#include "data_rows.h"

namespace objects {
namespace {

bool begins_with_select(std::string_view text) {
  constexpr std::string_view word = "SELECT";
  if (text.size() < word.size() || com::UCase(text.substr(0, word.size())) != word) return false;
  if (text.size() == word.size()) return true;
  const auto next = static_cast<unsigned char>(text[word.size()]);
  return !std::isalnum(next) && next != '_';
}

// What runs: the data source's SELECT as it stands, else every row of the table it names.
std::string statement_of(const std::string &query_or_table) {
  const std::string text = com::Trim(query_or_table);
  if (text.empty()) refuse_data("The data source names no query or table");
  if (begins_with_select(text)) return text;
  return "SELECT * FROM \"" + com::Replace(text, "\"", "\"\"") + "\"";
}

// The connection string may hold a password: messages name the database file only.
ado::Connection open_database(const std::string &path) {
  if (path.empty()) refuse_data("The connection string of the data source names no database");
  ado::Connection connection;
  try {
    connection.Open(path, ado::adModeRead);
  } catch (const com::Error &) {
    if (!existing_file(path)) data_file_not_found(path);
    refuse_data("The database " + path + " cannot be opened");
  }
  return connection;
}

}  // namespace

DataRows query_rows(const ReplicationSettings &settings) {
  const std::string path = ado::DatabasePathFromConnectionString(settings.file_name);
  const std::string statement = statement_of(settings.range);
  ado::Connection connection = open_database(path);
  ado::Recordset rows;
  try {
    rows.Open(statement, connection, ado::adOpenForwardOnly, ado::adLockReadOnly);
  } catch (const com::Error &error) {
    refuse_data("The query of the data source does not run on " + path + ": " + error.description());
  }
  const std::string field = com::Trim(settings.column);
  DataRows values;
  try {
    while (!rows.IsEOF()) {
      const com::Variant value = field.empty() ? rows.Fields().Item(0).Value() : rows.Fields().Item(field).Value();
      values.push_back(com::IsNull(value) ? std::string() : com::CStr(value));
      rows.MoveNext();
    }
  } catch (const com::Error &) {
    refuse_data("The rows of the data source's query have no field " + field);
  }
  return values;
}

}  // namespace objects
