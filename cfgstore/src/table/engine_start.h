// The one engine context of the process, started by the first user: the SQL catalogue gives
// it its settings first, the table layer its own settings afterwards.
#pragma once

namespace dbase {
struct Code4;
}

// Starts the engine the first time with the SQL layer's settings and counts every call; the
// context, or null when it cannot be started.
dbase::Code4* sv_engine_start();
// The context once started (not counted as a user), or null before.
dbase::Code4* engine_context();
// sv_engine_start, then once per process the settings that the table layer relies on.
dbase::Code4* table_engine_start();
