// The tables of one AC of a session opened in the test process on a copy of the sample, filled
// row by row through the table library before the server program is started, or read back
// through it after the server wrote them; tags added through the library too. The session closes
// with the filler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The library's handles, as its header declares them; the header itself stays out, since its
// constants are names of the server's own.
struct QVCFG_SESS;
struct QVCFG_AC;
struct QVCFG_CDB;
struct QVCFG_VALERR;

namespace cdbserver::testing {

class TableFiller {
 public:
  TableFiller(const std::string &install, const std::string &app, const std::string &ac_file);
  ~TableFiller();
  TableFiller(const TableFiller &) = delete;
  TableFiller &operator=(const TableFiller &) = delete;

  QVCFG_CDB *header(const char *name);
  // The related table of table at index (from 0).
  static QVCFG_CDB *related(QVCFG_CDB *table, int32_t index = 0);
  // Inserts a row of the domain (SHARED unless set) with the values and the sequence value (0:
  // after the last row); the columns of the table's index are its select fields, which take the
  // row's values too. The row's identifier ("" for a table without them).
  std::string insert(QVCFG_CDB *table, const std::vector<std::pair<const char *, std::string>> &values,
                     int32_t sequence = 0);
  // Each row of the domain in table, in the order of its index (of a related table, the rows
  // below the row its parent table stands on): its identifier, then its values of the columns,
  // blanks trimmed, joined by "|". at_each gets each row so while table stands on it.
  std::vector<std::string> rows(QVCFG_CDB *table, const std::vector<const char *> &columns,
                                const std::function<void(const std::string &row)> &at_each = {});
  void set_domain(const std::string &domain) { domain_ = domain; }
  // The values of field in every row of the domain, in the table's order.
  std::vector<std::string> column(QVCFG_CDB *table, const char *field);
  // Deletes every row of the domain from table.
  void clear(QVCFG_CDB *table);
  // Deletes the row of that identifier from table.
  void remove(QVCFG_CDB *table, const std::string &row_id);
  // Adds a tag of SHARED through the tag table.
  void add_tag(const std::string &name, const std::string &type = "ANALOG", const std::string &description = "");

 private:
  QVCFG_SESS *session_ = nullptr;
  QVCFG_AC *ac_ = nullptr;
  QVCFG_VALERR *error_ = nullptr;
  std::string domain_ = "SHARED";
};

}  // namespace cdbserver::testing
