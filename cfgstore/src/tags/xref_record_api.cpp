// The cross-reference record of the API: created zeroed and read by attribute constant. No
// function sets an attribute: the library alone writes cross references.
#include <cstddef>
#include <cstring>

#include "qvcfg.h"
#include "tags/record_fields.h"
#include "tags/tag_records.h"

namespace {

// Ties each attribute constant to the offset and size of one QVCFG_XREF member, so both getters
// find a value by table lookup instead of a branch per attribute. The record's life runs from
// create to destroy through the caller's pointer, and clear takes the record itself. An attribute
// without a row here cannot be read.
const RecordField kXrefFields[] = {
    {QVCFGXREF_ATTR_NAME, offsetof(QVCFG_XREF, name), sizeof(QVCFG_XREF::name)},
    {QVCFGXREF_ATTR_DIMEN, offsetof(QVCFG_XREF, dimen), sizeof(QVCFG_XREF::dimen)},
    {QVCFGXREF_ATTR_DOMAIN, offsetof(QVCFG_XREF, domain), sizeof(QVCFG_XREF::domain)},
    {QVCFGXREF_ATTR_TASK, offsetof(QVCFG_XREF, task), sizeof(QVCFG_XREF::task)},
    {QVCFGXREF_ATTR_CTNAME, offsetof(QVCFG_XREF, ctname), sizeof(QVCFG_XREF::ctname)},
    {QVCFGXREF_ATTR_TBLNAM, offsetof(QVCFG_XREF, tblnam), sizeof(QVCFG_XREF::tblnam)},
    {QVCFGXREF_ATTR_RECID, offsetof(QVCFG_XREF, recid), sizeof(QVCFG_XREF::recid)},
    {QVCFGXREF_ATTR_COLUMN, offsetof(QVCFG_XREF, column), sizeof(QVCFG_XREF::column)},
    {QVCFGXREF_ATTR_SUBRID, offsetof(QVCFG_XREF, subrid), sizeof(QVCFG_XREF::subrid)},
};

}  // namespace

extern "C" {

QVCFG_API int32_t qvCfgXREF_create(QVCFG_XREF** xref) { return record_create(xref); }

QVCFG_API int32_t qvCfgXREF_destroy(QVCFG_XREF** xref) { return record_destroy(xref); }

QVCFG_API int32_t qvCfgXREF_clear_attrvals(QVCFG_XREF* xref) { return record_clear(xref); }

QVCFG_API int32_t qvCfgXREF_get_attrval(QVCFG_XREF* xref, int32_t attr, char* buffer,
                                        int32_t length) {
    const RecordField* field = record_field(kXrefFields, attr);
    // The lookup above uses only the table and attr, so it may run before xref is checked. An
    // attribute with no row counts as an invalid argument here, whereas qvCfgXREF_get_attrvalp
    // answers QVCFG_E_NOTFOUND.
    if (xref == nullptr || buffer == nullptr || field == nullptr)
        return QVCFG_E_INVARG;
    record_get(xref, *field, buffer, length);
    return QVCFG_E_GOOD;
}

// Hands back a pointer instead of filling a buffer, so it takes no length; *value stays untouched
// on failure.
QVCFG_API int32_t qvCfgXREF_get_attrvalp(QVCFG_XREF* xref, int32_t attr, const char** value) {
    if (xref == nullptr || value == nullptr)
        return QVCFG_E_INVARG;
    const RecordField* field = record_field(kXrefFields, attr);
    if (field == nullptr)
        return QVCFG_E_NOTFOUND;
    *value = record_text(xref, *field);
    return QVCFG_E_GOOD;
}

}  // extern "C"
