// The lists of tables and tasks that the views show: (0 To 2, 0 To n), entry k holding a name in
// (1, k) and a title in (2, k), index 0 empty in both dimensions.
#pragma once

#include <cstdint>

#include "com/variant.h"
#include "interfaces/record_path.h"

namespace cdbserver {

class cQorv6;

// The related (child) tables of table, in the table's order.
com::Variant RelatedTableList(cQorv6 &server, int32_t table);
// The header tables of the current AC, in the AC's order.
com::Variant HeaderTableList(cQorv6 &server);
// The lists the tree shows, (0 To 3, 0 To n): (3, k) the fields that table k's related tables
// select on (ReturnNeededSelectionFields), which the tree hands back when it loads its rows. Each
// listed table's selection is ended.
com::Variant NeededTableList(cQorv6 &server, int32_t table);
com::Variant NeededHeaderTableList(cQorv6 &server);
// The tasks of the application that path names, in the session's order: the upper-case base name
// of each AC file with the AC's title, the reserved ACs (object, type, xref, domain, gedant,
// global, gclasses, gconfig, uclasses, ndisp, in any case) left out. The session is closed
// afterwards, also when opening the application fails, whose error is raised again unchanged.
com::Variant TaskList(cQorv6 &server, com::Ptr<qv::IRecordPath> &path);

}  // namespace cdbserver
