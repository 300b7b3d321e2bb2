// Rows of LEVEL2 of a wide application written one by one through the table library in the
// benchmark's process, as the server's block update writes them: each row by its identifier,
// its NAME set, the row updated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench_files.h"
#include "qvcfg.h"
#include "wide_application.h"

struct DirectRowUpdates {
  DirectRowUpdates(std::vector<std::string> ids, const WideApplication &files) : row_ids(std::move(ids)) {
    table = open_wide_tables(files.open_session(&session));
    bench_require(qvCfgCDB_find_fld(table, "NAME", &name) == QVCFG_E_GOOD &&
                  qvCfgValErr_create(&error) == QVCFG_E_GOOD);
    select_wide_group(table);
  }
  ~DirectRowUpdates() {
    qvCfgValErr_destroy(&error);
    qvCfgSess_close(&session);
  }
  DirectRowUpdates(const DirectRowUpdates &) = delete;
  DirectRowUpdates &operator=(const DirectRowUpdates &) = delete;

  // Writes every row with the NAME name_of(k) gives it (k from 0); the number written.
  template <class NameOf>
  int32_t save(NameOf &&name_of) {
    int32_t written = 0;
    for (size_t k = 0; k < row_ids.size(); ++k) {
      bench_require(qvCfgCDB_select_begin(table) == QVCFG_E_GOOD);
      if (qvCfgCDB_select_rowid(table, row_ids[k].c_str()) == QVCFG_E_GOOD &&
          qvCfgFld_set_value(name, name_of(static_cast<int32_t>(k)).c_str()) == QVCFG_E_GOOD &&
          qvCfgCDB_select_update(table, error) == QVCFG_E_GOOD) {
        ++written;
      }
      qvCfgCDB_select_end(table);
    }
    return written;
  }

  std::vector<std::string> row_ids;
  QVCFG_SESS *session = nullptr;
  QVCFG_CDB *table = nullptr;
  QVCFG_FLD *name = nullptr;
  QVCFG_VALERR *error = nullptr;
};
