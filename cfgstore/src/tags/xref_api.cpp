// The cross-reference table of the API: where tags are used, as a selectable table whose rows
// come back as cross-reference records. Read only: the library alone writes cross references.
#include "qvcfg.h"
#include "tags/session_tables.h"

extern "C" {

QVCFG_API int32_t qvCfgXREF_get_cdb(QVCFG_SESS* sess, QVCFG_CDB** cdb) {
    return session_find_table(sess, "xref.ac", "xref", cdb);
}

}  // extern "C"
