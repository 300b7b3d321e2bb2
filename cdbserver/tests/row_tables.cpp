/*
 * Drives the server's control object by name, on tables that the fixture opens, to insert a row or
 * to walk a selection. Both collecting methods hand a lambda to one shared walk, which reads from
 * the current row at each step. The walk ends its selection afterwards.
 */
#include "row_tables.h"

#include <gtest/gtest.h>

#include "com/basic.h"

namespace cdbserver::testing {

using com::Variant;

void RowTables::insert_row(com::Ptr<qv::IRecordPath> at, const FieldValues &field_values) {
  const int32_t table = open(at);
  ASSERT_NE(0, table);
  const Variant &control = server_->CfgControl;
  com::call(control, "CdbSelectEnd", table);  // rows are inserted outside a selection
  for (const auto &[name, text] : field_values) {
    int32_t field = 0;
    ASSERT_EQ(0, com::CLng(com::call(control, "CdbFindFld", table, name, Variant::ref(field)))) << name;
    com::call(control, "FldSetValue", field, text);
  }
  server_->ClearRowID(table);
  int32_t valerr = 0;
  com::call(control, "ValErrCreate", Variant::ref(valerr));
  // A refused insert gives a nonzero status, and the reason is then read from the valerr object,
  // so that object is destroyed only after the check.
  const int32_t status = com::CLng(com::call(control, "CdbRowInsert", table, valerr));
  EXPECT_EQ(0, status) << com::CStr(com::call(control, "ValErrGetValmsg", valerr));
  com::call(control, "ValErrDestroy", Variant::ref(valerr));
}

template <class Each>
void RowTables::each_row(com::Ptr<qv::IRecordPath> at, Each &&each) {
  // The opening gives the status for the first row and CdbSelectNext for each later one; if the
  // opening's is nonzero, each is never called.
  int32_t status = 0;
  int32_t table = open(at, &status);
  while (table != 0 && status == 0) {
    each(table);
    status = com::CLng(com::call(server_->CfgControl, "CdbSelectNext", table));
  }
  com::call(server_->CfgControl, "CdbSelectEnd", table);
}

std::vector<std::string> RowTables::identifiers(com::Ptr<qv::IRecordPath> at) {
  std::vector<std::string> found;
  each_row(at, [&](int32_t table) { found.push_back(server_->CurrentRowID(table)); });
  return found;
}

std::vector<std::string> RowTables::values(com::Ptr<qv::IRecordPath> at, const std::string &field) {
  std::vector<std::string> found;
  each_row(at, [&](int32_t table) { found.push_back(value(table, field)); });
  return found;
}

}  // namespace cdbserver::testing
