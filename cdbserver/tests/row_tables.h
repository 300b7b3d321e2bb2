// Tables of the sample copy with rows that a test adds, and the identifiers of a selection.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tables_fixture.h"

namespace cdbserver::testing {

using FieldValues = std::vector<std::pair<std::string, std::string>>;

class RowTables : public Tables {
 protected:
  // Adds a row of the values to the table that path names, in its selection.
  void insert_row(com::Ptr<qv::IRecordPath> at, const FieldValues &values);
  // The identifiers of the rows that path selects, in selection order; the selection is ended.
  std::vector<std::string> identifiers(com::Ptr<qv::IRecordPath> at);
  // The values of field of those rows, in the same order.
  std::vector<std::string> values(com::Ptr<qv::IRecordPath> at, const std::string &field);

 private:
  template <class Each>
  void each_row(com::Ptr<qv::IRecordPath> at, Each &&each);
};

}  // namespace cdbserver::testing
