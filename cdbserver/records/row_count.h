// The number of rows of a record path's table.
#pragma once

#include <cstdint>

#include "interfaces/record_path.h"

namespace cdbserver {

class cQorv6;

// The rows of the path's selection; the tag table and the cross-reference table (their AC opened
// under the name OBJECT or XREF, in any case) are counted through their own selections, which is
// what the library counts for them. 0 when a count fails or the path names no table.
int32_t TableRowCount(cQorv6 &server, com::Ptr<qv::IRecordPath> &path);

}  // namespace cdbserver
