// The database engine of the components: a directory of dBASE IV tables (connect string
// "dBASE IV;"), or an SQLite 3 file (no connect string), the scratch database of a deep copy.
// One engine per process, made on the first call and kept, its workspace 0, databases and
// recordsets. Errors are com::Error with the numbers a Basic client knows
// (errors.h). Values travel as parameters; there is no query text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/variant.h"

namespace dao {

// The rows of a query or a table: of a dBASE table in record order, deleted records passed over.
class Recordset {
 public:
  virtual ~Recordset() = default;
  // To the first row; 3021 when there is none.
  virtual void MoveFirst() = 0;
  // To the next row, past the last one to the end; 3021 at the end already.
  virtual void MoveNext() = 0;
  // Whether the recordset stands past its last row (also when it has none).
  virtual bool Eof() = 0;
  // The current row's value of a column named in any case: text without its trailing blanks,
  // numbers as Double (Null when blank), logicals as Boolean. 3021 without a current row, 3265
  // for a column the table lacks.
  virtual com::Variant Field(const std::string &name) = 0;
  // A new row of a table's recordset: AddNew, the values by column name, Update (which stores it;
  // a column left out is Null). 3027 for a query's recordset, 3020 without AddNew, 3265 for a
  // column the table lacks.
  virtual void AddNew() { NotSupported(); }
  virtual void SetField(const std::string &name, const com::Variant &value);
  virtual void Update() { NotSupported(); }
  // The names of the columns, in their order (of a scratch file's recordsets).
  virtual std::vector<std::string> FieldNames() const { NotSupported(); }
  virtual void Close() = 0;

 protected:
  [[noreturn]] static void NotSupported();
};

// The tables of one directory.
class Database {
 public:
  virtual ~Database() = default;
  // The rows of table whose column equals value as the engine compares text: without regard to
  // letter case, trailing blanks ignored. A table is its file <table>.dbf found without regard
  // to case: 3078 when there is none, 3045 when another holds it exclusively while this database
  // is exclusive, 3274 when the file is no table the engine reads.
  virtual std::unique_ptr<Recordset> OpenEqualsQuery(const std::string &table, const std::string &column,
                                                     const std::string &value) = 0;
  // Runs a statement of the database's own language (SQLite 3's for a scratch file).
  virtual void Execute(const std::string &sql);
  // A recordset on a table (by name) or on a statement beginning with SELECT, holding the rows it
  // answered when it was opened. 3078 for a table the database lacks.
  virtual std::unique_ptr<Recordset> OpenRecordset(const std::string &source);
  // Closes every table; the recordsets of the database are closed first by their holders.
  virtual void Close() = 0;
};

class Workspace {
 public:
  // A directory (native or Windows form) as a database of its .dbf tables, for the connect string
  // "dBASE IV;" (any case). exclusive holds each table it opens locked as a whole until Close,
  // and a table another open holds so fails at once. 3024 for a directory that is not there,
  // 3170 for another connect string.
  // Without connect string, an SQLite 3 file that exists (native or Windows form), shared and
  // read-write; it is never created. 3024 for no such file, 3343 for a file that is no database.
  std::unique_ptr<Database> OpenDatabase(const std::string &name, bool exclusive = false, bool read_only = false,
                                         const std::string &connect = "");
};

class DBEngine {
 public:
  // The engine of the process, made on the first call.
  static DBEngine &Instance();
  // Workspace 0; 3265 for another number.
  Workspace &Workspaces(int32_t index);

 private:
  DBEngine() = default;
  Workspace workspace_;
};

// Makes the SQLite 3 file path (native or Windows form) that a deep copy's client names: its table
// Records as interfaces/deep_copy_scratch.sql defines it. 3024 when the file cannot be made or
// exists already.
void CreateDeepCopyScratch(const std::string &path);

}  // namespace dao
