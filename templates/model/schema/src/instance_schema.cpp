/*
 * Keeps the instance database's schema as data, in the lists tables and indexes, and turns it into
 * statements of SQLite's dialect. InstanceSchemaStatements walks both lists in their written
 * order, and WriteBlankInstanceDatabase runs the result, one statement at a time, on a fresh file
 * that it then renames into place. A new column, key or index is therefore an edit to the lists,
 * not to SQL text. Such an edit reaches only databases made afterwards, since nothing here alters
 * a table that exists.
 */
#include "schema/instance_schema.h"

#include <unistd.h>

#include <cstdio>
#include <initializer_list>

#include "ado/command.h"
#include "ado/connection.h"
#include "com/error.h"

namespace templatelib {
namespace {

// A name alone makes a text column; the second member turns it into a whole number.
struct Column {
  const char *name;
  bool integer = false;  // else text
};

// The order of columns is the order in the CREATE TABLE statement, and the names in unique must be
// among them, or SQLite refuses the statement.
struct Table {
  const char *name;
  std::initializer_list<Column> columns;
  // The columns of the table's one unique key (a second row of the same values is refused);
  // empty for none.
  std::initializer_list<const char *> unique;
};

// The column order matters: an index on Table and RowID serves a search by Table alone, but not
// one by RowID alone.
struct Index {
  const char *table;
  std::initializer_list<const char *> columns;
};

// Names the flag in the column lists below, so that an entry such as {"ObjectType", whole} reads
// as a type.
constexpr bool whole = true;

// Unique keys: one row per template, variable, placing, instantiated object, instance and
// generated record or file. UserResponses has none: its writer looks a row up before it adds one.
const std::initializer_list<Table> tables{
    {"System", {{"PropertyName"}, {"PropertyValue"}}, {}},
    {"ClassDefinitions",
     {{"ID"},
      {"ObjectName"},
      {"Description"},
      {"ObjectType", whole},
      // A count, or a text with variable references.
      {"DefaultNumberofInstances"},
      {"InstanceBaseName"},
      {"InstanceDescription"},
      {"InstanceKey"},
      {"InstanceDisableFlagField"},
      {"GroupDescription"},
      {"ClassClosedIcon"},
      {"ClassOpenedIcon"},
      {"InstanceClosedIcon"},
      {"InstanceOpenedIcon"},
      {"ParameterString"},
      {"DisableValue"},
      {"DisableVariable"},
      {"IAddressMultiplier", whole},
      {"IAddressOffset", whole}},
     {"ID"}},
    {"ClassRecordObjects",
     {{"ID"},
      {"TablePath"},
      {"ParentTablePath"},
      {"RecordFieldValues"},
      {"RecordFieldAttributes"},
      {"DuplicateRecordAction"},
      {"DuplicateRecordFields"}},
     {"ID"}},
    {"ClassFileObjects",
     {{"ID"},
      {"FileRecordPath"},
      {"FileHeaderText"},
      {"ObjectHeaderText"},
      {"InstanceText"},
      {"ObjectFooterText"},
      {"FileFooterText"},
      {"FileObjectCreation"},
      {"FileExistsAction"}},
     {"ID"}},
    {"ClassTVariableDefinitions",
     {{"ID"}, {"TVariableName"}, {"TVariableValue"}, {"DataSource"}, {"Presentation"}, {"Description"}},
     {"ID"}},
    {"ClassTVariablesXREF", {{"ClassID"}, {"TVariableID"}}, {"ClassID", "TVariableID"}},
    {"ClassRelationships",
     {{"ContainerID"}, {"ParentID"}, {"ParentMember"}, {"ChildID"}, {"ChildMember"}},
     {"ContainerID", "ParentID", "ParentMember", "ChildID", "ChildMember"}},
    {"ClassWebPages", {{"ClassID"}, {"ClassName"}, {"WebPageText"}}, {"ClassID"}},
    {"InstanceDefinitions",
     {{"InstanceID"},
      {"BaseObjectID"},
      {"NumberOfInstances", whole},
      {"BaseObjectName"},
      {"BaseObjectMember"},
      {"GroupDescription"}},
     {"InstanceID"}},
    {"InstanceRelationships",
     {{"ParentInstanceID"}, {"ParentInstanceNumber", whole}, {"ChildInstanceID"}},
     {"ChildInstanceID"}},
    {"InstanceDetails",
     {{"InstanceID"},
      {"InstanceNumber", whole},
      {"BaseObjectName"},
      {"InstanceKey"},
      {"InstanceDescription"},
      {"InstanceDisabled", whole}},
     {"InstanceID", "InstanceNumber"}},
    {"TVariableValues",
     {{"InstanceID"}, {"InstanceNumber", whole}, {"TVariableName"}, {"TVariableValue"}, {"TVariableBaseID"}},
     {"InstanceID", "InstanceNumber", "TVariableName"}},
    {"RowIDs",
     {{"InstanceID"}, {"InstanceNumber", whole}, {"Table"}, {"RowID"}, {"Path"}},
     {"InstanceID", "InstanceNumber"}},
    {"FileIDs",
     {{"InstanceID"}, {"InstanceNumber", whole}, {"FilePath"}, {"Path"}, {"OwnedByAO", whole}},
     {"InstanceID", "InstanceNumber"}},
    {"UserResponses",
     {{"InstanceID"}, {"OwnerID"}, {"ResponseType", whole}, {"Response"}, {"Response2"}, {"Response3"}},
     {}},
};

// The look-ups by other columns than a key's first ones: templates by name, variables by name
// and by user, placings by child, instantiated objects by template and by parent, records by
// table and row, remembered answers by instance, owner and kind.
const std::initializer_list<Index> indexes{
    {"ClassDefinitions", {"ObjectName"}},
    {"ClassTVariableDefinitions", {"TVariableName"}},
    {"TVariableValues", {"TVariableName"}},
    {"ClassTVariablesXREF", {"TVariableID"}},
    {"ClassRelationships", {"ChildID"}},
    {"InstanceDefinitions", {"BaseObjectID", "BaseObjectName"}},
    {"InstanceRelationships", {"ParentInstanceID", "ParentInstanceNumber"}},
    {"RowIDs", {"Table", "RowID"}},
    {"UserResponses", {"InstanceID", "OwnerID", "ResponseType"}},
};

// Every name is quoted: "Table" is a word of the query language.
std::string quoted(const char *name) { return std::string("\"") + name + "\""; }

// Joins quoted names with commas for both keys and indexes: ClassID and TVariableID become
// "ClassID", "TVariableID". An empty list gives an empty text, which is why create_table tests for
// a key before it writes UNIQUE.
std::string column_list(std::initializer_list<const char *> names) {
  std::string text;
  for (const char *name : names) text += (text.empty() ? "" : ", ") + quoted(name);
  return text;
}

// For System the result is CREATE TABLE "System" ("PropertyName" TEXT COLLATE NOCASE,
// "PropertyValue" TEXT COLLATE NOCASE) STRICT, with no UNIQUE part because its key list is empty.
std::string create_table(const Table &table) {
  std::string text = "CREATE TABLE " + quoted(table.name) + " (";
  // The text already holds the statement's start, so it cannot tell by being empty whether a comma
  // is due, as column_list does.
  bool first = true;
  for (const Column &column : table.columns) {
    // The collation belongs to the column, so the keys and indexes over it inherit it: the IDs
    // "ab" and "AB" are one key value. SQLite's NOCASE folds only the ASCII letters.
    text += (first ? "" : ", ") + quoted(column.name) + (column.integer ? " INTEGER" : " TEXT COLLATE NOCASE");
    first = false;
  }
  // SQLite counts nulls as different from each other in a unique key, and the columns are
  // nullable, so the key refuses repeated values but not repeated nulls.
  if (table.unique.size() > 0) text += ", UNIQUE (" + column_list(table.unique) + ")";
  // STRICT makes SQLite hold each column to its declared type: a text that is no whole number is
  // refused in an INTEGER column instead of being stored as text.
  return text + ") STRICT";
}

// Builds the index name from the table and its columns, for example RowIDs_Table_RowID. Index
// names are shared by the whole database in SQLite, so the table's name in front keeps indexes on
// like-named columns apart.
std::string create_index(const Index &index) {
  std::string name = index.table;
  for (const char *column : index.columns) name += std::string("_") + column;
  return "CREATE INDEX " + quoted(name.c_str()) + " ON " + quoted(index.table) + " (" + column_list(index.columns) +
         ")";
}

}  // namespace

// Tables come first because an index needs its table, and the row for System comes last for the
// same reason.
std::vector<std::string> InstanceSchemaStatements() {
  std::vector<std::string> statements;
  for (const Table &table : tables) statements.push_back(create_table(table));
  for (const Index &index : indexes) statements.push_back(create_index(index));
  // The version is set between single quotes as it stands, so the constant must not contain an
  // apostrophe.
  statements.push_back(std::string("INSERT INTO \"System\" (\"PropertyName\", \"PropertyValue\") VALUES ('VERSION', '") +
                       instance_database_version + "')");
  return statements;
}

void WriteBlankInstanceDatabase(const std::string &path) {
  // The process id keeps two processes that write the same path from sharing a temporary file: for
  // blank.db and process 4711 it is blank.db.4711.tmp. Staying in the target's directory keeps the
  // rename within one file system, which rename requires.
  const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
  // An earlier process with the same id may have left a file of this name; its tables would make
  // the CREATE TABLE statements fail. When there is none, the failed removal does not matter.
  std::remove(temporary.c_str());
  try {
    ado::Connection connection;
    connection.CreateDatabase(temporary);
    for (const std::string &statement : InstanceSchemaStatements()) ado::Command(connection, statement).Execute();
    // Closed before the rename, so that the file is complete and no longer in use when it takes
    // its final name.
    connection.Close();
  } catch (const com::Error &) {
    // The connection belongs to the try block and is already destroyed here, so the half-made file
    // is removed after its connection has gone. The database layer's error then goes on to the
    // caller unchanged.
    std::remove(temporary.c_str());
    throw;
  }
  // On POSIX the rename replaces an existing file in one step, so a reader opening path finds
  // either the old database or the complete new one.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw com::Error(75, "WriteBlankInstanceDatabase", "Cannot write " + path);
  }
}

}  // namespace templatelib
