// The by-value test record.
#include "record.h"

#include "com/array.h"
#include "com/basic.h"

namespace comtest {

QV_COM_TABLE(IRecordTest,
             QV_COM_GET(IRecordTest, Path, 1),
             QV_COM_LET(IRecordTest, Path, 1),
             QV_COM_GET(IRecordTest, RowId, 2),
             QV_COM_LET(IRecordTest, RowId, 2))

com::Variant Record::save_state() {
  // The order is the format: path at index 0, row at index 1, just as load_state reads them.
  return com::Variant(com::Array::of(com::VarType::Variant, {com::Variant(path_), com::Variant(row_)}));
}

// CStr and CLng convert each field, so a field of another type that converts is accepted.
void Record::load_state(const com::Variant &state) {
  const com::Array &fields = state.array();
  path_ = com::CStr(fields.get({0}));
  row_ = com::CLng(fields.get({1}));
}

}  // namespace comtest
