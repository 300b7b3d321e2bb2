// The object table of the API: the tags of an application as a selectable table whose rows
// come back as tag records.
#include "qvcfg.h"
#include "tags/session_tables.h"

extern "C" {

QVCFG_API int32_t qvCfgObj_get_cdb(QVCFG_SESS* sess, QVCFG_CDB** cdb) {
    return session_find_table(sess, "object.ac", "object", cdb);
}

}  // extern "C"
