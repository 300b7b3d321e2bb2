// Access to the server's session and ACs, and the field descriptions of a table: the one place
// where a record path's table is described, which every member that answers field descriptions
// calls.
#pragma once

#include <cstdint>

#include "com/variant.h"
#include "interfaces/fields.h"
#include "interfaces/record_path.h"

namespace cdbserver {

class cQorv6;

// The session handle; with no session open, one is opened first for the current application,
// which is taken from QVAPP when it is empty.
int32_t OpenCurrentSession(cQorv6 &server);
// The handle of the AC made current: by number (always looked up again) when ac_number is
// given, else by the name ac (kept when it is the current AC's name, exactly, unless
// force_refresh). Opens the session first as OpenCurrentSession does.
int32_t MakeACCurrent(cQorv6 &server, const com::Variant &ac, const com::Variant &ac_number, bool &force_refresh);
// The descriptions of every field of the table at the end of path (its application, its task
// by name and its levels); afterwards, also after an error, the AC's tables are closed and the
// AC and its tables forgotten. A level-1 table the AC lacks is error 520.
com::Ptr<qv::IFields> DescribeFields(cQorv6 &server, const com::Ptr<qv::IRecordPath> &path);
// As DescribeFields, for a member that opens the same path next within a SharedACTables: the
// AC's tables, opened afresh for the description, stay open for that opening instead of being
// closed and opened again; only an error closes them.
com::Ptr<qv::IFields> DescribeFieldsForOpening(cQorv6 &server, const com::Ptr<qv::IRecordPath> &path);

}  // namespace cdbserver
