/*
 * Walks one table file from its first record to its last with the dbase engine and turns each
 * record that is not deleted into one line of text. The engine context lives only for the one
 * call.
 */
#include "table_file.h"

#include <gtest/gtest.h>

#include "com/basic.h"
#include "dbase/dbase.h"

namespace cdbserver::testing {

std::vector<std::string> FileRows(const std::string &application, const char *table,
                                  const std::vector<const char *> &columns) {
  dbase::Code4 context{};
  dbase::code4init(&context);
  dbase::Data4 *data = dbase::d4open(&context, (application + "/" + table + ".cdb").c_str());
  std::vector<std::string> rows;
  // A file that does not open fails the test but still answers an empty list, so the caller goes
  // on; the context is undone on this path too.
  if (data == nullptr) {
    ADD_FAILURE() << "cannot open " << table;
    dbase::code4init_undo(&context);
    return rows;
  }
  for (int status = dbase::d4top(data); status == 0 && !dbase::d4eof(data); status = dbase::d4skip(data, 1)) {
    if (dbase::d4deleted(data)) continue;
    std::string row;
    for (const char *column : columns) {
      if (!row.empty()) row += "|";
      row += com::Trim(dbase::f4str(dbase::d4field(data, column)));
    }
    rows.push_back(row);
  }
  dbase::d4close(data);
  dbase::code4init_undo(&context);
  return rows;
}

}  // namespace cdbserver::testing
