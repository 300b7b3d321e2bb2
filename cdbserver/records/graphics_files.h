// The display names of the graphics of a domain, as the tree lists them: read from a dBASE IV
// copy of the application's display table.
#pragma once

#include "com/variant.h"
#include "interfaces/record_path.h"

namespace cdbserver {

class cQorv6;

// (0 To n), elements from 1 the DISPLAY values of the rows of path's domain in record order.
// The application's ndisp.cdb is copied to ndisp.dbf first, every call, and the copy is left
// there. A failure before the rows are queried is raised; one while they are read answers Empty.
com::Variant GraphicsFilesOfDomain(const com::Ptr<qv::IRecordPath> &path);

}  // namespace cdbserver
