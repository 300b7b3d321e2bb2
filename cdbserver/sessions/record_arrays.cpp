/*
 * Makes empty record arrays and joins two into one: the second argument's columns reversed, then
 * the first's in their own order.
 */
#include "sessions/record_arrays.h"

#include "com/array.h"
#include "com/error.h"

namespace cdbserver {
namespace {

const com::Array &record_array(const com::Variant &value) {
  if (!value.is_array()) com::raise(com::err::type_mismatch);
  const com::Array &array = value.array();
  if (array.dimensions() != 2) com::raise(com::err::subscript);
  return array;
}

}  // namespace

com::Variant EmptyRecordArray() { return com::Variant(com::Array(com::VarType::Variant, {{0, 3}, {0, 0}})); }

com::Variant MergeRecordArrays(com::Variant &records, com::Variant &records2) {
  // Both shapes are checked before anything changes, so a raised error leaves both arguments
  // intact.
  const com::Array &forward = record_array(records), &backward = record_array(records2);
  int32_t backward_count = backward.ubound(2) >= 1 ? backward.ubound(2) : 0;
  int32_t forward_count = forward.ubound(2) >= 1 ? forward.ubound(2) : 0;
  // Made at its full size at once: growing it a column at a time gives the same array.
  com::Array merged(com::VarType::Variant, {{0, 3}, {0, backward_count + forward_count}});
  int32_t column = 0;
  // With two columns in records2 and one in records, the merged columns 1 to 3 are its 2, its 1,
  // then the other's 1.
  for (int32_t j = backward_count; j >= 1; --j) {
    ++column;
    for (int32_t row = 1; row <= 3; ++row) merged.set({row, column}, backward.get({row, j}));
  }
  for (int32_t j = 1; j <= forward_count; ++j) {
    ++column;
    for (int32_t row = 1; row <= 3; ++row) merged.set({row, column}, forward.get({row, j}));
  }
  // forward and backward refer into the arguments, so these are emptied only after the copying.
  records = EmptyRecordArray();
  records2 = EmptyRecordArray();
  return com::Variant(std::move(merged));
}

}  // namespace cdbserver
