// LEVEL2 of a wide application opened through the table library in the benchmark's process, its
// selection of the one group begun, and the row positioning the server does on it.
#pragma once

#include <string>
#include <vector>

#include "bench_files.h"
#include "qvcfg.h"
#include "wide_application.h"

struct WideDirect {
  explicit WideDirect(const WideApplication &files) {
    table = open_wide_tables(files.open_session(&session));
    select_wide_group(table);
    qvCfgCDB_get_RowIDfld(table, &rowid);
    bench_require(qvCfgCDB_select_begin(table) == QVCFG_E_GOOD);
  }
  ~WideDirect() { qvCfgSess_close(&session); }
  WideDirect(const WideDirect &) = delete;
  WideDirect &operator=(const WideDirect &) = delete;

  std::string row_id() {
    char text[64] = "";
    qvCfgRowID_get_value(rowid, text, sizeof text);
    return text;
  }
  std::string row_id_at(int32_t position) {
    bench_require(at_position(position) == QVCFG_E_GOOD);
    return row_id();
  }
  // Positioned on the row of the identifier, as the server's row selection does it.
  int32_t at_row(const std::string &id) {
    qvCfgCDB_select_first(table);
    const int32_t status = qvCfgCDB_select_rowid(table, id.c_str());
    qvCfgCDB_select_current(table);
    return status;
  }
  // A skip reads only the key values: the row it reached is selected again by its number.
  int32_t at_position(int32_t position) {
    qvCfgCDB_select_first(table);
    if (position > 1) qvCfgCDB_select_skip(table, position - 1);
    int32_t row_number = 0;
    qvCfgCDB_rowno(table, &row_number);
    return qvCfgCDB_select_rowno(table, row_number);
  }

  // Up to batch rows from the current one on, each as its field texts and its identifier, which
  // each(row) may add to; the number read.
  template <class EachRow>
  int32_t read_rows(int32_t status, int32_t batch, EachRow &&each) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> ids;
    char text[256];
    for (int32_t count = 0; status == QVCFG_E_GOOD;) {
      std::vector<std::string> &row = rows.emplace_back();
      for (int32_t f = 0; f < qvCfgCDB_num_fld(table); ++f) {
        QVCFG_FLD *field = nullptr;
        qvCfgCDB_nth_fld(table, f, &field);
        if (qvCfgFld_get_flag(field, QVCFGFLD_FLAG_TAGINFO) == QVCFG_E_GOOD) continue;
        qvCfgFld_get_value(field, text, sizeof text);
        row.emplace_back(text);
      }
      ids.push_back(row_id());
      each(row);
      status = qvCfgCDB_select_next(table);
      if (++count >= batch) break;
    }
    return static_cast<int32_t>(rows.size());
  }

  QVCFG_SESS *session = nullptr;
  QVCFG_CDB *table = nullptr;
  QVCFG_FLD *rowid = nullptr;
};
