// External validation modules: the library lib<module>.so that a table's "validate external
// <module>" line names, found in the bin directory of the installation of the session that
// the table's AC is bound to, and its entries 1 to 5.
#pragma once

#include <cstdint>

struct QVCFG_CDB;

// Entry ordinal (1 to 5) of the table's module into *entry, loading the module when it is
// not loaded yet; 0, or -1 after a box ("noextmod" when the module cannot be loaded, which the
// next call tries again; "noextmodaddr" when it lacks the entry).
int32_t valmod_entry(QVCFG_CDB* table, int32_t ordinal, void** entry);

// True when the table's module is loaded.
bool valmod_loaded(const QVCFG_CDB* table);
