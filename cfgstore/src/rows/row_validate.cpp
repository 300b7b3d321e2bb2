// Validating the buffers of a row before it is written: its domain, its select values and
// every column, the first failure reported in the caller's error record.
#include "model/model.h"
#include "msg_catalogue.h"
#include "qvcfg.h"
#include "rows/selection.h"
#include "tags/tagdb.h"
#include "validation/validation.h"

namespace {

int32_t refuse(QVCFG_VALERR* err, const QVCFG_CDB* cdb, const char* name, const char* value,
               const char* message) {
    qvCfgValErr_set(err, cdb->name, name, value, message);
    return QVCFG_E_VALERR;
}

}  // namespace

extern "C" {

QVCFG_API int32_t qvCfgCDB_row_validate(QVCFG_CDB* cdb, QVCFG_VALERR* err) {
    if (cdb == nullptr || err == nullptr) return QVCFG_E_INVARG;
    qvCfgValErr_clear(err);
    // The column buffers live only while the table's files are open.
    if (const int32_t rc = sel_need_open(cdb)) return rc;
    if (const QVCFG_DOMFLD* domain = cdb->domain_field; domain != nullptr && domain_exists(domain->value) != 1)
        return refuse(err, cdb, domain->name, domain->value, msg_text("VINVDOM"));
    for (const QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next)
        if (sel->value[0] == '\0') return refuse(err, cdb, sel->name, sel->value, msg_text("VINVSEL"));
    for (QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
        int32_t code = 0;
        if (fld->value != nullptr && val_field(cdb, fld, fld->value, &code) < 0)
            return refuse(err, cdb, fld->name, fld->value, val_code_text(cdb, code));
    }
    return QVCFG_E_GOOD;
}

}  // extern "C"
