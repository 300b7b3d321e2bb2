// A new cRecord, for the table data that adds its records.
#pragma once

#include "cdb_classes.h"
#include "interfaces/records.h"

namespace objects {

com::Ptr<qv::IRecord> new_record();

}  // namespace objects
