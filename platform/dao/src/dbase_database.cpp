/*
 * Opens the .dbf files of one directory as tables and answers equality queries by scanning them
 * from the first record to the last. A query keeps just the numbers of the matching records;
 * values are read from the table later, when a field is asked for. The open tables belong to the
 * database object and are shared by its recordsets, which hold plain pointers to them and so must
 * be closed before the database is.
 */
#include "dbase_database.h"

#include <map>
#include <string_view>
#include <vector>

#include "com/basic.h"
#include "dao/errors.h"
#include "dbase/dbase.h"
#include "qvfs/fs.h"
#include "row_cursor.h"

namespace dao {

namespace {

// The engine's context of the process. No production index is opened (the query reads the
// table in record order), a refused lock is not waited for, and errors are answers here, not
// messages on standard error.
dbase::Code4 &Context() {
  static dbase::Code4 context = [] {
    dbase::Code4 made;
    dbase::code4init(&made);
    made.auto_open = false;
    made.lock_wait = false;
    made.read_lock = false;
    made.reports_off = true;
    return made;
  }();
  return context;
}

// A text of blanks alone gives an empty view. The result points into the caller's text and lives
// no longer than it.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Text as the engine compares it: letter case and trailing blanks make no difference.
bool SameText(std::string_view a, std::string_view b) {
  // Trimming comes before the length test, so "Shared  " equals "SHARED": both are six characters
  // long by then. Leading blanks still count, and only the letters a to z are folded; other bytes
  // must match exactly.
  a = WithoutTrailingBlanks(a);
  b = WithoutTrailingBlanks(b);
  if (a.size() != b.size()) return false;
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// Reads from the record the table stands on, so the caller moves there first. A number field
// filled with blanks gives Null instead of 0.
com::Variant FieldValue(dbase::Field4 *field) {
  const std::string_view text = WithoutTrailingBlanks(dbase::f4str(field));
  switch (dbase::f4type(field)) {
    case 'N':
    case 'F':
      if (text.find_first_not_of(' ') == std::string_view::npos) return com::Variant::null();
      return com::Variant(dbase::f4double(field));
    case 'L':
      return com::Variant(dbase::f4true(field) != 0);
    default:
      return com::Variant(std::string(text));
  }
}

class DbaseRecordset final : public RowCursor {
 public:
  DbaseRecordset(dbase::Data4 *data, std::vector<int32_t> rows) : data_(data), rows_(std::move(rows)) {}

  com::Variant Field(const std::string &name) override {
    if (Eof()) RaiseDaoError(daoNoCurrentRecord, "");
    dbase::Field4 *field = dbase::d4field(data_, com::UCase(name).c_str());
    if (field == nullptr) RaiseDaoError(daoItemNotFound, name);
    // Recordsets on the same table share one record position, and another may have moved it since
    // the last call. Each read therefore goes back to its own record first.
    if (dbase::d4go(data_, rows_[at_]) != 0) RaiseDaoError(daoNoCurrentRecord, "");
    return FieldValue(field);
  }
  // Lets go of the table without closing it, as the database owns it. From here on Eof answers
  // true and Field raises 3021.
  void Close() override { data_ = nullptr; }

 private:
  size_t RowCount() const override { return rows_.size(); }
  bool IsOpen() const override { return data_ != nullptr; }

  dbase::Data4 *data_;
  std::vector<int32_t> rows_;  // record numbers of the matching rows
};

class DbaseDatabase final : public Database {
 public:
  DbaseDatabase(std::string directory, bool exclusive) : directory_(std::move(directory)), exclusive_(exclusive) {}
  ~DbaseDatabase() override { Close(); }

  std::unique_ptr<Recordset> OpenEqualsQuery(const std::string &table, const std::string &column,
                                             const std::string &value) override {
    dbase::Data4 *data = Table(table);
    dbase::Field4 *field = dbase::d4field(data, com::UCase(column).c_str());
    if (field == nullptr) RaiseDaoError(daoItemNotFound, column);
    // dBASE records count from 1. With three records that all match and the second deleted, rows
    // becomes {1, 3}.
    std::vector<int32_t> rows;
    const int32_t count = dbase::d4reccount(data);
    for (int32_t record = 1; record <= count; ++record) {
      if (dbase::d4go(data, record) != 0) RaiseDaoError(daoUnrecognizedFormat, table);
      if (dbase::d4deleted(data) == 0 && SameText(dbase::f4str(field), value)) rows.push_back(record);
    }
    return std::make_unique<DbaseRecordset>(data, std::move(rows));
  }

  void Close() override {
    // Clearing the map after the loop makes a second call harmless, such as the destructor's after
    // an explicit Close.
    for (auto &[name, data] : tables_) dbase::d4close(data);
    tables_.clear();
  }

 private:
  // The open table of that name, opened (and with exclusive locked) on its first use.
  dbase::Data4 *Table(const std::string &name) {
    // The upper-case key lets "ndisp" and "NDISP" share one open table and its lock.
    const std::string key = com::UCase(name);
    if (auto open = tables_.find(key); open != tables_.end()) return open->second;
    const std::string file = qvfs::resolve_case(directory_ + "/" + name + ".dbf");
    // A name with a slash is refused, as it could lead out of the directory.
    if (name.empty() || name.find('/') != std::string::npos || qvfs::file_info(file).kind != qvfs::Kind::file) {
      RaiseDaoError(daoNoSuchTable, name);
    }
    // The context serves the whole process, so an error left by an earlier table is cleared before
    // this one is opened.
    dbase::error4set(&Context(), 0);
    dbase::Data4 *data = dbase::d4open(&Context(), file.c_str());
    if (data == nullptr) RaiseDaoError(daoUnrecognizedFormat, name);
    if (exclusive_ && dbase::d4lock_file(data) != 0) {
      // The table is not in the map yet, so Close would not reach it; it has to be closed here.
      dbase::d4close(data);
      RaiseDaoError(daoTableInUse, name);
    }
    tables_.emplace(key, data);
    return data;
  }

  std::string directory_;
  bool exclusive_;
  std::map<std::string, dbase::Data4 *> tables_;
};

}  // namespace

std::unique_ptr<Database> OpenDbaseDirectory(const std::string &native_directory, bool exclusive) {
  return std::make_unique<DbaseDatabase>(native_directory, exclusive);
}

}  // namespace dao
