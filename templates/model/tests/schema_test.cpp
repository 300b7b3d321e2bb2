// The blank instance database as qvmkblankdb writes it, read by the database layer and by
// Debian's own sqlite3.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "ado/command.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/basic.h"
#include "com/error.h"
#include "temp_dir.h"

namespace {

// Collects the command's standard output in blocks until the end of the stream. If the pipe cannot
// be opened the text is empty, so a comparison with expected output fails instead of the test
// crashing.
std::string output_of(const std::string &command) {
  std::string text;
  FILE *pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
  ::pclose(pipe);
  return text;
}

// Gives each test a database freshly made by the tool and an open connection to it. The members'
// order matters: file_ is built from dir_, and the connection, declared last, is destroyed first,
// before the directory object.
class BlankDatabase : public ::testing::Test {
 protected:
  BlankDatabase() : file_(dir_ / "BlankInstanceDB.mdb") {
    EXPECT_EQ(std::system((std::string(QV_MKBLANKDB) + " '" + file_ + "'").c_str()), 0);
    connection_.Open(file_);
  }
  // Whether a row of these values can be added to table.
  bool adds(const std::string &table, const std::string &columns, const std::string &values) {
    // Any database error counts as a refusal, even a misspelt column. A test that expects false
    // therefore needs a similar row that is accepted, to show that the values are the cause.
    try {
      ado::Command(connection_, "INSERT INTO \"" + table + "\" (" + columns + ") VALUES (" + values + ")").Execute();
      return true;
    } catch (const com::Error &) {
      return false;
    }
  }
  TempDir dir_;
  std::string file_;
  ado::Connection connection_;
};

TEST_F(BlankDatabase, SqliteListsTheFifteenTablesAndTheVersion) {
  // The path stands in single quotes and the query in double quotes for the shell, which leaves
  // single quotes free for SQL texts.
  const std::string sqlite = "sqlite3 -batch '" + file_ + "' ";
  EXPECT_EQ(output_of(sqlite + "\"SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name\""),
            "ClassDefinitions\nClassFileObjects\nClassRecordObjects\nClassRelationships\nClassTVariableDefinitions\n"
            "ClassTVariablesXREF\nClassWebPages\nFileIDs\nInstanceDefinitions\nInstanceDetails\n"
            "InstanceRelationships\nRowIDs\nSystem\nTVariableValues\nUserResponses\n");
  EXPECT_EQ(output_of(sqlite + "\"SELECT PropertyName, PropertyValue FROM System\""), "VERSION|Beta 0.96\n");
  EXPECT_EQ(output_of(sqlite + "\"PRAGMA integrity_check\""), "ok\n");
}

TEST_F(BlankDatabase, KeysRefuseASecondRowAndTextsCompareInAnyCase) {
  struct Case {
    // The second row repeats the first one's key in other case and mostly changes the remaining
    // columns, so only the key can cause the refusal. The third changes the key alone or with
    // little else.
    const char *table, *columns, *row, *same_key_other_case, *other_key;
  };
  // The rows also show what the key leaves out. In RowIDs a second row for the same instance and
  // number is refused even with another table and row ID, and in InstanceRelationships a child is
  // refused under a second parent.
  const std::vector<Case> cases{
      {"ClassDefinitions", "ID, ObjectName", "'{A}', 'x'", "'{a}', 'y'", "'{B}', 'x'"},
      {"ClassRecordObjects", "ID", "'{A}'", "'{a}'", "'{B}'"},
      {"ClassFileObjects", "ID", "'{A}'", "'{a}'", "'{B}'"},
      {"ClassTVariableDefinitions", "ID, TVariableName", "'{A}', 'V'", "'{a}', 'W'", "'{B}', 'V'"},
      {"ClassTVariablesXREF", "ClassID, TVariableID", "'{A}', '{V}'", "'{a}', '{v}'", "'{A}', '{W}'"},
      {"ClassRelationships", "ContainerID, ParentID, ParentMember, ChildID, ChildMember",
       "'R', 'P', 'm', 'C', 'n'", "'r', 'p', 'M', 'c', 'N'", "'R', 'P', 'm', 'C', 'o'"},
      {"ClassWebPages", "ClassID, WebPageText", "'{A}', 'x'", "'{a}', 'y'", "'{B}', 'x'"},
      {"InstanceDefinitions", "InstanceID, BaseObjectID", "'{I}', '{A}'", "'{i}', '{B}'", "'{J}', '{A}'"},
      {"InstanceRelationships", "ParentInstanceID, ParentInstanceNumber, ChildInstanceID",
       "'AObjectInstancesRoot', 1, '{I}'", "'{P}', 2, '{i}'", "'AObjectInstancesRoot', 1, '{J}'"},
      {"InstanceDetails", "InstanceID, InstanceNumber", "'{I}', 1", "'{i}', 1", "'{I}', 2"},
      {"TVariableValues", "InstanceID, InstanceNumber, TVariableName", "'{I}', 1, 'V'", "'{i}', 1, 'v'",
       "'{I}', 1, 'W'"},
      {"RowIDs", "InstanceID, InstanceNumber, \"Table\", RowID", "'{I}', 1, 'almdef', '7'", "'{i}', 1, 'x', '8'",
       "'{I}', 2, 'almdef', '7'"},
      {"FileIDs", "InstanceID, InstanceNumber, OwnedByAO", "'{I}', 1, 0", "'{i}', 1, 1", "'{I}', 2, 0"},
  };
  // The order counts: the first row must be stored before the second can clash with it, and the
  // third shows that the table still takes rows.
  for (const Case &c : cases) {
    EXPECT_TRUE(adds(c.table, c.columns, c.row)) << c.table;
    EXPECT_FALSE(adds(c.table, c.columns, c.same_key_other_case)) << c.table;
    EXPECT_TRUE(adds(c.table, c.columns, c.other_key)) << c.table;
  }
  // Remembered answers stay unique by their writer's look-up alone.
  const char *answer = "'{I}', '{V}', 0, '/data/tags.csv'";
  EXPECT_TRUE(adds("UserResponses", "InstanceID, OwnerID, ResponseType, Response", answer));
  EXPECT_TRUE(adds("UserResponses", "InstanceID, OwnerID, ResponseType, Response", answer));
}

TEST_F(BlankDatabase, EveryColumnTakesNullAndNumbersAreWholeNumbers) {
  ado::Recordset tables;
  tables.Open("SELECT name FROM sqlite_schema WHERE type = 'table'", connection_);
  // Walks the tables found in the database itself, so a table added to the schema is covered
  // without a change here.
  for (; !tables.IsEOF(); tables.MoveNext()) {
    std::string table = com::CStr(tables.Fields().Item(0).Value());
    ado::Recordset columns;
    columns.Open("SELECT name FROM pragma_table_info(?)", connection_, ado::adOpenForwardOnly, ado::adLockReadOnly,
                 {com::Variant(table)});
    std::string names, nulls;
    for (; !columns.IsEOF(); columns.MoveNext()) {
      // Names are quoted because some, such as Table in RowIDs, are SQL keywords.
      names += std::string(names.empty() ? "" : ", ") + "\"" + com::CStr(columns.Fields().Item(0).Value()) + "\"";
      nulls += std::string(nulls.empty() ? "" : ", ") + "NULL";
    }
    EXPECT_TRUE(adds(table, names, nulls)) << table;
  }
  // InstanceNumber refuses a text that is no number, while the default number of instances is a
  // text column, since it may name a variable such as {Count}.
  EXPECT_FALSE(adds("InstanceDetails", "InstanceID, InstanceNumber", "'{I}', 'one'"));
  EXPECT_TRUE(adds("ClassDefinitions", "ID, DefaultNumberofInstances", "'{T}', '{Count}'"));
}

TEST(BlankDatabaseTool, ReplacesAnOldFileAndFailsClearlyWithoutItsDirectory) {
  TempDir dir;
  // The old content is no database, so the tool has to replace the file and cannot just open it.
  dir.write("BlankInstanceDB.mdb", "old");
  EXPECT_EQ(std::system((std::string(QV_MKBLANKDB) + " '" + dir.path() + "/BlankInstanceDB.mdb'").c_str()), 0);
  // An SQLite file starts with these 15 characters and a zero byte, which the comparison leaves
  // out.
  EXPECT_EQ(dir.read("BlankInstanceDB.mdb").substr(0, 15), "SQLite format 3");
  const std::string missing = dir.path() + "/missing/BlankInstanceDB.mdb";
  // The tool must report failure by its exit status. Its message is expected, so it is kept out of
  // the test's output.
  EXPECT_NE(std::system((std::string(QV_MKBLANKDB) + " '" + missing + "' 2>/dev/null").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  // Nothing but the database itself is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
