// Record arrays: two-dimensional Variant arrays (0 To 3, 0 To n) whose columns 1 to n each
// hold one record in the elements 1 to 3; row 0 and column 0 carry nothing.
#pragma once

#include "com/variant.h"

namespace cdbserver {

// An array (0 To 3, 0 To 0).
com::Variant EmptyRecordArray();

// The columns of records2 from its last down to 1, then those of records from 1 to its last,
// rows 1 to 3 copied; both arguments become empty record arrays. An argument that is no
// record array raises the error of the array access (13 for no array, 9 for another shape)
// and both are left as they were.
com::Variant MergeRecordArrays(com::Variant &records, com::Variant &records2);

}  // namespace cdbserver
