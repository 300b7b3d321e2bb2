// The session that a table belongs to: the one its AC was handed out by.
#pragma once

#include "model/acmap.h"
#include "model/model.h"
#include "session/session.h"

// The session that the table's AC is bound to, or null for a table of an unbound AC.
inline QVCFG_SESS* cdb_session(const QVCFG_CDB* table) {
    const QVCFG_ACDEF* def = table != nullptr ? table->acdef : nullptr;
    const QVCFG_AC* ac = def != nullptr ? def->map_entry : nullptr;
    return ac != nullptr ? ac->session : nullptr;
}
